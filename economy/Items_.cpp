/*
 * Keeps one item's lock state and turns presses on it into wallet requests. At start the state
 * comes from the prefs key that fits the item's kind, and set_unlocked matches the lock images to
 * it. A press on a locked item makes it the wallet's current item and opens a panel; the wallet
 * later calls set_unlocked when the item has been earned. Keys are built from the object's name,
 * so renaming an object loses its stored unlock, and two objects sharing a name share it.
 */
#include "economy/Items_.h"

#include "economy/CurrentCash.h"
#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

void Items_::on_start() {
    // The button methods hand this reference to the wallet, and HidingObject_Name ignores an empty
    // one, so this must run before a press can make the item current.
    item = object().get<Items_>();
    host::Prefs& prefs = host::prefs();
    const std::string& name = object().name();
    // Overwrites any Item_Status set in the scene file. Only a stored value of exactly 1 opens a
    // rewarded or coins item; a simple one needs no key.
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

// Changes memory and images only. A caller that wants the unlock to last must write the key and
// save it.
void Items_::set_unlocked(bool unlocked) {
    Item_Status = unlocked;
    for (const auto& image : LockingChild_Images) scene_ops::show(image, !unlocked);
}

void Items_::Button_Click() {
    CurrentCash* wallet = Current_Cash_Instance.get();
    if (!wallet) return;
    if (!Item_Status) {
        if (Items_Value == rewarded) {
            GetFree_Coins_Video_();
        } else if (Items_Value == coins) {
            // The item has to become current before UnlockItem, which checks that item's object
            // and opens the dialogue for it.
            wallet->HidingObject_Name(item.get());
            wallet->UnlockItem(cost_);
        }
    }
    wallet->ClickSound();
}

void Items_::GetFree_Coins_Video_() {
    CurrentCash* wallet = Current_Cash_Instance.get();
    if (!wallet) return;
    wallet->HidingObject_Name(item.get());
    wallet->Show_Rewarded_VideoAd();
}

// Skips the watch-a-video panel and asks the bridge directly; the click comes from
// WatchRewardedVideo_Ad.
void Items_::GetFree_Coins_Video_simple() {
    CurrentCash* wallet = Current_Cash_Instance.get();
    if (!wallet) return;
    wallet->HidingObject_Name(item.get());
    wallet->WatchRewardedVideo_Ad();
}

void Items_::Auto_Unlock_() {
    mark_bought();
    host::prefs().save();
}

// Leaves the save to the caller, which lets Auto_Unlock::delay put the charge and the unlock into
// a single one.
void Items_::mark_bought() {
    host::prefs().set_int(prefs_keys::Item_Cash(object().name()), 1);
    set_unlocked(true);
}

namespace {

// clang-format off
const host::Reflect<Items_> reflect_items =
    host::Reflect<Items_>("Items_")
        .field("Items_Value", &Items_::Items_Value)
        .field("cost_", &Items_::cost_)
        .field("Current_Cash_Instance", &Items_::Current_Cash_Instance)
        .field("LockingChild_Images", &Items_::LockingChild_Images)
        .field("Item_Status", &Items_::Item_Status)
        .field("Is_Get_Free_Coins_By_video", &Items_::Is_Get_Free_Coins_By_video)
        .field("Free_Coins_Amount", &Items_::Free_Coins_Amount)
        .op("Button_Click", &Items_::Button_Click)
        .op("GetFree_Coins_Video_", &Items_::GetFree_Coins_Video_)
        .op("GetFree_Coins_Video_simple", &Items_::GetFree_Coins_Video_simple)
        .op("Auto_Unlock_", &Items_::Auto_Unlock_);
// clang-format on

}  // namespace
