#include "economy/CoinWallet.h"

#include "economy/ItemButton.h"
#include "economy/RewardedVideo.h"
#include "effects/FloatingText.h"
#include "game/prefs_keys.h"
#include "host/audio/audio.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

namespace {

using wallet_panels::Panel;
using wallet_panels::Panels;
constexpr Panel keep = Panel::keep, on = Panel::on, off = Panel::off;

// frame, ask, not enough, success, watch video, no video
constexpr Panels kAsk{on, on, off, off, off, off};
constexpr Panels kBought{on, off, off, on, off, off};
constexpr Panels kTooFewCoins{keep, off, on, keep, off, off};
// The ask panel comes back on inside the closed frame, so the next opening starts from it.
constexpr Panels kCancel{off, on, off, off, off, off};
constexpr Panels kWatchVideo{keep, off, off, off, on, off};
constexpr Panels kWatched{off, off, off, off, off, off};
constexpr Panels kNoVideo{off, off, off, off, off, on};

}  // namespace

void CoinWallet::on_start() {
    host::Prefs& prefs = host::prefs();
    if (prefs.get_int(prefs_keys::First__Time_Cash) != 1) {
        prefs.set_float(prefs_keys::TotalCoins, Current_Cash);
        prefs.set_int(prefs_keys::First__Time_Cash, 1);
        prefs.save();
    }
    show_balance(prefs.get_float(prefs_keys::TotalCoins));
}

void CoinWallet::show_balance(float balance) {
    if (host::Text* text = Cash_Text.get()) text->text = host::text(balance);
}

void CoinWallet::set_panels(const Panels& panels) {
    auto apply = [](const host::Ref<host::GameObject>& object, Panel state) {
        host::GameObject* o = object.get();
        if (o && state != Panel::keep) o->set_active(state == Panel::on);
    };
    apply(UnlockDialogue, panels.frame);
    apply(Unlocked_, panels.ask);
    apply(NotEnoughCash_, panels.not_enough);
    apply(Success_, panels.success);
    apply(WatchVideoDialogue, panels.watch_video);
    apply(NoVideoDialogue, panels.no_video);
}

void CoinWallet::HidingObject_Name(ItemButton* Current_Item_Obj) {
    if (Current_Item_Obj) Current_Purchasing_Obj = Current_Item_Obj;
}

void CoinWallet::UnlockItem(float RecieveAmount) {
    ItemButton* item = Current_Purchasing_Obj.get();
    if (!item || !item->object().active_in_hierarchy()) return;
    set_panels(kAsk);
    RequiredAmount = RecieveAmount;
    if (host::Text* text = Coin_Text_Dialogue.get()) text->text = host::text(RecieveAmount);
}

void CoinWallet::Unlock_Button() {
    // Only a current item that is still locked can be bought: an ask panel left
    // showing after a purchase, or an automatic unlock in the meantime, must not
    // charge a second time.
    ItemButton* item = Current_Purchasing_Obj.get();
    if (item && !item->Item_Status) {
        host::Prefs& prefs = host::prefs();
        const float balance = prefs.get_float(prefs_keys::TotalCoins);
        if (RequiredAmount <= balance) {
            const std::string& name = item->object().name();
            prefs.set_float(prefs_keys::TotalCoins, balance - RequiredAmount);
            prefs.set_int(prefs_keys::Item_Cash(name), 1);
            prefs.set_int(prefs_keys::Item_Status(name), 1);
            // One flush for the charge and the unlock together: nothing can end the
            // program between the two. A purchase is synced, safe from a power cut.
            prefs.save_and_sync();
            show_balance(balance - RequiredAmount);
            item->set_unlocked(true);
            set_panels(kBought);
        } else {
            set_panels(kTooFewCoins);
        }
    }
    ClickSound();
}

void CoinWallet::Cancel() { set_panels(kCancel); }

void CoinWallet::Show_Rewarded_VideoAd() { set_panels(kWatchVideo); }

void CoinWallet::WatchRewardedVideo_Ad() {
    if (auto* bridge = object().get<RewardedVideo>()) bridge->Show_RewardedVideo();
    ClickSound();
}

void CoinWallet::Rewarding_Player(bool val) {
    if (!val) {
        set_panels(kNoVideo);
        host::log("no video");
        host::log("vall-----", val);
        return;
    }
    host::Prefs& prefs = host::prefs();
    ItemButton* item = Current_Purchasing_Obj.get();
    if (item && item->Is_Get_Free_Coins_By_video) {
        const float balance = prefs.get_float(prefs_keys::TotalCoins) + item->Free_Coins_Amount;
        prefs.set_float(prefs_keys::TotalCoins, balance);
        prefs.save_and_sync();
        show_balance(balance);
        set_panels(kWatched);
        start_routine(Manage_Coins_Donor_Anim());
    } else {
        if (item) {
            const std::string& name = item->object().name();
            prefs.set_int(prefs_keys::Item_video(name), 1);
            // A coins item reads only its "_Item_Cash" key at start; without this the
            // unlock the player earned would be gone on the next visit.
            if (item->Items_Value == ItemButton::coins)
                prefs.set_int(prefs_keys::Item_Cash(name), 1);
            prefs.save_and_sync();
            item->set_unlocked(true);
        }
        set_panels(kWatched);
    }
    host::log("vall", val);
}

void CoinWallet::ClickSound() {
    if (auto* source = object().get<host::SoundSource>()) source->play();
}

host::Routine CoinWallet::Manage_Coins_Donor_Anim() {
    co_await host::wait(0.3);
    FloatingText* donor = Coins_dnor_Text.get();
    if (!donor) co_return;
    donor->object().set_active(true);
    ItemButton* item = Current_Purchasing_Obj.get();
    host::Text* text = donor->object().get<host::Text>();
    if (item && text) text->text = host::text(item->Free_Coins_Amount) + "+";
}

namespace {

// clang-format off
const host::Reflect<CoinWallet> reflect_current_cash =
    host::Reflect<CoinWallet>("CurrentCash")
        .field("Cash_Text", &CoinWallet::Cash_Text).required()
        .field("Coins_dnor_Text", &CoinWallet::Coins_dnor_Text).required()
        .field("Current_Cash", &CoinWallet::Current_Cash)
        .field("UnlockDialogue", &CoinWallet::UnlockDialogue)
        .field("Coin_Text_Dialogue", &CoinWallet::Coin_Text_Dialogue).required()
        .field("Unlocked_", &CoinWallet::Unlocked_).required()
        .field("NotEnoughCash_", &CoinWallet::NotEnoughCash_).required()
        .field("Success_", &CoinWallet::Success_).required()
        .field("WatchVideoDialogue", &CoinWallet::WatchVideoDialogue).required()
        .field("NoVideoDialogue", &CoinWallet::NoVideoDialogue).required()
        .op("UnlockItem", &CoinWallet::UnlockItem)
        .op("Unlock_Button", &CoinWallet::Unlock_Button)
        .op("Cancel", &CoinWallet::Cancel)
        .op("Show_Rewarded_VideoAd", &CoinWallet::Show_Rewarded_VideoAd)
        .op("WatchRewardedVideo_Ad", &CoinWallet::WatchRewardedVideo_Ad)
        .op("Rewarding_Player", &CoinWallet::Rewarding_Player)
        .op("ClickSound", &CoinWallet::ClickSound);
// clang-format on

}  // namespace
