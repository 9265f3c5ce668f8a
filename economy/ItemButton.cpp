#include "economy/ItemButton.h"

#include "economy/CoinWallet.h"
#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

void ItemButton::on_start() {
    item = object().get<ItemButton>();
    host::Prefs& prefs = host::prefs();
    const std::string& name = object().name();
    switch (Items_Value) {
        case rewarded:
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

void ItemButton::set_unlocked(bool unlocked) {
    Item_Status = unlocked;
    for (const auto& image : LockingChild_Images) scene_ops::show(image, !unlocked);
}

void ItemButton::Button_Click() {
    CoinWallet* wallet = Current_Cash_Instance.get();
    if (!wallet) return;
    if (!Item_Status) {
        if (Items_Value == rewarded) {
            GetFree_Coins_Video_();
        } else if (Items_Value == coins) {
            wallet->HidingObject_Name(item.get());
            wallet->UnlockItem(cost_);
        }
    }
    wallet->ClickSound();
}

void ItemButton::GetFree_Coins_Video_() {
    CoinWallet* wallet = Current_Cash_Instance.get();
    if (!wallet) return;
    wallet->HidingObject_Name(item.get());
    wallet->Show_Rewarded_VideoAd();
}

void ItemButton::GetFree_Coins_Video_simple() {
    CoinWallet* wallet = Current_Cash_Instance.get();
    if (!wallet) return;
    wallet->HidingObject_Name(item.get());
    wallet->WatchRewardedVideo_Ad();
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
        .field("Items_Value", &ItemButton::Items_Value)
        .field("cost_", &ItemButton::cost_)
        .field("Current_Cash_Instance", &ItemButton::Current_Cash_Instance)
        .field("LockingChild_Images", &ItemButton::LockingChild_Images)
        .field("Item_Status", &ItemButton::Item_Status)
        .field("Is_Get_Free_Coins_By_video", &ItemButton::Is_Get_Free_Coins_By_video)
        .field("Free_Coins_Amount", &ItemButton::Free_Coins_Amount)
        .op("Button_Click", &ItemButton::Button_Click)
        .op("GetFree_Coins_Video_", &ItemButton::GetFree_Coins_Video_)
        .op("GetFree_Coins_Video_simple", &ItemButton::GetFree_Coins_Video_simple)
        .op("Auto_Unlock_", &ItemButton::Auto_Unlock_);
// clang-format on

}  // namespace
