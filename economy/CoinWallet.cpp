/*
 * Takes the current item of a selection screen through being bought or earned by video. An item
 * button first sets the current item, then asks a price or opens the video panel; later button
 * presses and the video answer act on that stored item and price. A step that saves writes the
 * prefs first, then updates the shown balance or the item's lock, and the panels. The balance is
 * not cached in a member but read from the prefs before a change, so coins spent by the automatic
 * purchase are taken into account.
 */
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
// The rows below are positional, in the field order of Panels, so reordering that struct means
// reordering each row. A panel marked keep stays in whatever state the previous step left it.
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
    // Only the value 1 counts as already granted. The flag is saved together with the balance;
    // without it the next start would reset the player's coins to starting_balance.
    if (prefs.get_int(prefs_keys::First__Time_Cash) != 1) {
        prefs.set_float(prefs_keys::TotalCoins, starting_balance);
        prefs.set_int(prefs_keys::First__Time_Cash, 1);
        prefs.save();
    }
    show_balance(prefs.get_float(prefs_keys::TotalCoins));
}

void CoinWallet::show_balance(float balance) {
    if (host::Text* text = balance_text.get()) text->text = host::text(balance);
}

void CoinWallet::set_panels(const Panels& panels) {
    // An empty reference is skipped, so a screen without a dialogue frame still switches its other
    // panels.
    auto apply = [](const host::Ref<host::GameObject>& object, Panel state) {
        host::GameObject* o = object.get();
        if (o && state != Panel::keep) o->set_active(state == Panel::on);
    };
    apply(UnlockDialogue, panels.frame);
    apply(ask_panel, panels.ask);
    apply(not_enough_panel, panels.not_enough);
    apply(success_panel, panels.success);
    apply(WatchVideoDialogue, panels.watch_video);
    apply(NoVideoDialogue, panels.no_video);
}

void CoinWallet::HidingObject_Name(ItemButton* Current_Item_Obj) {
    if (Current_Item_Obj) current_item_ = Current_Item_Obj;
}

void CoinWallet::UnlockItem(float RecieveAmount) {
    ItemButton* item = current_item_.get();
    // For a hidden item nothing happens at all: the panels stay as they are and asked_price keeps
    // its earlier value.
    if (!item || !item->object().active_in_hierarchy()) return;
    set_panels(kAsk);
    // Unlock_Button charges this stored amount and does not look at the item's own price, so what
    // the panel shows is what gets charged.
    asked_price = RecieveAmount;
    if (host::Text* text = price_text.get()) text->text = host::text(RecieveAmount);
}

void CoinWallet::Unlock_Button() {
    // Only a current item that is still locked can be bought: an ask panel left
    // showing after a purchase, or an automatic unlock in the meantime, must not
    // charge a second time.
    ItemButton* item = current_item_.get();
    if (item && !item->unlocked) {
        host::Prefs& prefs = host::prefs();
        const float balance = prefs.get_float(prefs_keys::TotalCoins);
        // An exact match buys: 300 coins against an asked price of 300 leaves 0, while 299 shows
        // the not-enough panel and changes no saved value.
        if (asked_price <= balance) {
            const std::string& name = item->object().name();
            prefs.set_float(prefs_keys::TotalCoins, balance - asked_price);
            prefs.set_int(prefs_keys::Item_Cash(name), 1);
            prefs.set_int(prefs_keys::Item_Status(name), 1);
            // One flush for the charge and the unlock together: nothing can end the
            // program between the two. A purchase is synced, safe from a power cut.
            prefs.save_and_sync();
            show_balance(balance - asked_price);
            // Besides hiding the lock images, this sets the flag tested above, so a second press
            // on the button only plays the click.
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
    // The bridge calls Rewarding_Player before it returns, so the panels have already changed when
    // the click plays. Without a bridge on this object only the click happens.
    if (auto* bridge = object().get<RewardedVideo>()) bridge->Show_RewardedVideo();
    ClickSound();
}

void CoinWallet::Rewarding_Player(bool val) {
    // A failed request changes neither the coins nor the item; the item stays current, so the
    // player can ask again.
    if (!val) {
        set_panels(kNoVideo);
        host::log("no video");
        host::log("vall-----", val);
        return;
    }
    host::Prefs& prefs = host::prefs();
    ItemButton* item = current_item_.get();
    // An item of this kind pays coins and stays locked: a balance of 200 with video_coins of 50
    // becomes 250, and the item must still be bought.
    if (item && item->pays_coins_by_video) {
        const float balance = prefs.get_float(prefs_keys::TotalCoins) + item->video_coins;
        prefs.set_float(prefs_keys::TotalCoins, balance);
        prefs.save_and_sync();
        show_balance(balance);
        set_panels(kWatched);
        start_routine(Manage_Coins_Donor_Anim());
    } else {
        // With no current item nothing is saved or unlocked, yet the dialogue still closes below.
        if (item) {
            const std::string& name = item->object().name();
            prefs.set_int(prefs_keys::Item_video(name), 1);
            // A coins item reads only its "_Item_Cash" key at start; without this the
            // unlock the player earned would be gone on the next visit.
            if (item->unlock == ItemButton::coins) prefs.set_int(prefs_keys::Item_Cash(name), 1);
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
    FloatingText* donor = donor_text.get();
    if (!donor) co_return;
    // FloatingText hides its own object when its fade runs below zero and restores its start
    // values on being disabled, so activating it here plays the effect again for a later reward.
    donor->object().set_active(true);
    // Looked up again after the wait: if another item became current during the 0.3 s, the text
    // shows that item's video_coins.
    ItemButton* item = current_item_.get();
    host::Text* text = donor->object().get<host::Text>();
    if (item && text) text->text = host::text(item->video_coins) + "+";
}

namespace {

// clang-format off
const host::Reflect<CoinWallet> reflect_current_cash =
    host::Reflect<CoinWallet>("CurrentCash")
        .field("Cash_Text", &CoinWallet::balance_text).required()
        .field("Coins_dnor_Text", &CoinWallet::donor_text).required()
        .field("Current_Cash", &CoinWallet::starting_balance)
        .field("UnlockDialogue", &CoinWallet::UnlockDialogue)
        .field("Coin_Text_Dialogue", &CoinWallet::price_text).required()
        .field("Unlocked_", &CoinWallet::ask_panel).required()
        .field("NotEnoughCash_", &CoinWallet::not_enough_panel).required()
        .field("Success_", &CoinWallet::success_panel).required()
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
