/*
 * Ties one item's saved keys, its unlocked flag and its lock images together, and passes clicks on
 * to the wallet. At start the unlock kind decides which key restores the flag; later changes go
 * through set_unlocked, called here or by the wallet. The button handlers hand over the item
 * before asking the wallet for anything, because the wallet acts on its stored current item.
 */
#include "economy/ItemButton.h"

#include "economy/CoinWallet.h"
#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

void ItemButton::on_start() {
    // The wallet handlers pass this reference on. While it is still empty, HidingObject_Name
    // ignores it and the wallet keeps its previous item.
    item = object().get<ItemButton>();
    restore_lock();
}

void ItemButton::restore_lock() {
    host::Prefs& prefs = host::prefs();
    const std::string& name = object().name();
    switch (unlock) {
        case rewarded:
            // Only a stored 1 unlocks; with another value the item stays locked. Each kind reads
            // its own key, so changing unlock can change the restored state.
            set_unlocked(prefs.get_int(prefs_keys::Item_video(name)) == 1);
            break;
        case coins:
            set_unlocked(prefs.get_int(prefs_keys::Item_Cash(name)) == 1);
            break;
        case simple:
            set_unlocked(true);
            break;
    }
    host::log(prefs.get_int(prefs_keys::Item_Cash(name)), "---", name);
}

void ItemButton::set_unlocked(bool now_unlocked) {
    unlocked = now_unlocked;
    for (const auto& image : lock_images) scene_ops::show(image, !now_unlocked);
}

void ItemButton::Button_Click() {
    CoinWallet* const to = wallet.get();
    if (!to) return;
    // An item that is already unlocked skips the dialogues and only clicks, so it is not offered
    // for sale again.
    if (!unlocked) {
        if (unlock == rewarded) {
            GetFree_Coins_Video_();
        } else if (unlock == coins) {
            // Must come before UnlockItem, which checks the current item and would otherwise open
            // the dialogue for the one chosen earlier.
            to->HidingObject_Name(item.get());
            to->UnlockItem(price);
        }
    }
    to->ClickSound();
}

void ItemButton::GetFree_Coins_Video_() {
    CoinWallet* const to = wallet.get();
    if (!to) return;
    to->HidingObject_Name(item.get());
    to->Show_Rewarded_VideoAd();
}

void ItemButton::GetFree_Coins_Video_simple() {
    CoinWallet* const to = wallet.get();
    if (!to) return;
    to->HidingObject_Name(item.get());
    to->WatchRewardedVideo_Ad();
}

void ItemButton::Auto_Unlock_() {
    mark_bought();
    host::prefs().save_and_sync();
}

void ItemButton::mark_bought() {
    host::prefs().set_int(prefs_keys::Item_Cash(object().name()), 1);
    set_unlocked(true);
}

namespace {

// clang-format off
const host::Reflect<ItemButton> reflect_items =
    host::Reflect<ItemButton>("Items_")
        .field("Items_Value", &ItemButton::unlock)
        .field("cost_", &ItemButton::price)
        .field("Current_Cash_Instance", &ItemButton::wallet)
        .field("LockingChild_Images", &ItemButton::lock_images)
        .field("Item_Status", &ItemButton::unlocked)
        .field("Is_Get_Free_Coins_By_video", &ItemButton::pays_coins_by_video)
        .field("Free_Coins_Amount", &ItemButton::video_coins)
        .op("Button_Click", &ItemButton::Button_Click)
        .op("GetFree_Coins_Video_", &ItemButton::GetFree_Coins_Video_)
        .op("GetFree_Coins_Video_simple", &ItemButton::GetFree_Coins_Video_simple)
        .op("Auto_Unlock_", &ItemButton::Auto_Unlock_);
// clang-format on

}  // namespace
