#include "frontend/ResultScreen.h"

#include "effects/FloatingText.h"
#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/text.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/url.h"

namespace {

struct Payout {
    int first_level, last_level;
    float coins;
};
constexpr Payout kPayouts[] = {{1, 3, 500}, {4, 15, 1500}};

}  // namespace

float ResultScreen::payout(int level) {
    for (const Payout& p : kPayouts) {
        if (level >= p.first_level && level <= p.last_level) return p.coins;
    }
    return 0;
}

void ResultScreen::on_start() {
    host::Prefs& prefs = host::prefs();
    const bool rated = prefs.get_int(prefs_keys::rate) == 1;
    scene_ops::show(RateDialog, !rated);
    scene_ops::show(dialogue, rated);

    // Only this exact text is a failure; anything else, empty included, is a completion.
    if (prefs.get_string(prefs_keys::LevelEnd) == prefs_values::GameOver) {
        scene_ops::show(failure_headline, true);
        scene_ops::show(completion_headline, false);
        scene_ops::show(NextButton, false);
        if (prefs.get_int(prefs_keys::timeUp) == 1) scene_ops::show(time_up_line, true);
    } else {
        complete_level();
    }
    host::log("pref", prefs.get_int(prefs_keys::Level));
    if (host::Text* text = balance_text.get()) {
        text->text = host::text(prefs.get_float(prefs_keys::TotalCoins));
    }
}

void ResultScreen::complete_level() {
    host::Prefs& prefs = host::prefs();
    scene_ops::show(failure_headline, false);
    scene_ops::show(time_up_line, false);
    scene_ops::show(completion_headline, true);
    scene_ops::show(NextButton, true);

    // The unlock and the payout are one save: a crash between two saves would leave the next
    // level unlocked and the coins gone for good (the screen never pays the level again).
    // Only completing the highest unlocked level unlocks; a replay does not.
    const int unlocked = prefs.get_int(prefs_keys::unlocking_no_pref);
    if (unlocked == prefs.get_int(prefs_keys::Level)) {
        prefs.set_int(prefs_keys::unlocking_no_pref,
                      unlocked < kHighestLevel ? unlocked + 1 : kHighestLevel);
    }
    const float coins = payout(prefs.get_int(prefs_keys::Level));
    // A gate, not a ceiling: a balance below it gets the whole amount.
    const float balance = prefs.get_float(prefs_keys::TotalCoins);
    if (coins > 0 && balance < kPayoutGate)
        prefs.set_float(prefs_keys::TotalCoins, balance + coins);
    // Flushed at once, and synced: quitting from this screen, or a power cut, must not lose
    // the unlock or the coins.
    prefs.save_and_sync();
    if (coins <= 0) return;
    // Shown even when the gate kept the coins back.
    start_routine(Update_Coin_Donor(coins));
}

host::Routine ResultScreen::Update_Coin_Donor(float val) {
    co_await host::wait(1);
    FloatingText* donor = coins_earned.get();
    if (!donor) co_return;
    if (auto* text = donor->object().get<host::Text>()) text->text = host::text(val) + "+";
    donor->set_enabled(true);
    donor->object().set_active(true);
}

void ResultScreen::homeButton_OnClickListener() {
    scene_ops::show(Loading, true);
    host::world().load_scene("Home");
}

void ResultScreen::RefreshButton_OnClickListener() {
    scene_ops::show(Loading, true);
    host::world().load_scene("GamePlay");
}

void ResultScreen::NextButton_OnClickListener() { host::world().load_scene("LevelSelection2"); }

void ResultScreen::RateDialogYesButton_YesButton_OnClickListener() {
    host::open_url(storePageUrl);
    // Stored whether or not a browser opened: the player said yes.
    host::prefs().set_int(prefs_keys::rate, 1);
    host::prefs().save();
    scene_ops::show(RateDialog, false);
    scene_ops::show(dialogue, true);
}

void ResultScreen::RateDialogNoButton_NoButton_OnClickListener() {
    scene_ops::show(RateDialog, false);
    scene_ops::show(dialogue, true);
}

namespace {

// clang-format off
const host::Reflect<ResultScreen> reflect_level_complete =
    host::Reflect<ResultScreen>("LevelCompleteScript")
        .field("clickSound", &ResultScreen::clickSound)
        .field("homeButton", &ResultScreen::homeButton)
        .field("RefreshButton", &ResultScreen::RefreshButton)
        .field("NextButton", &ResultScreen::NextButton).required()
        .field("RateDialog", &ResultScreen::RateDialog).required()
        .field("RateDialogYesButton", &ResultScreen::RateDialogYesButton)
        .field("RateDialogNoButton", &ResultScreen::RateDialogNoButton)
        .field("overText", &ResultScreen::failure_headline).required()
        .field("CompleteText", &ResultScreen::completion_headline).required()
        .field("dialogue", &ResultScreen::dialogue).required()
        .field("TimesUptext", &ResultScreen::time_up_line).required()
        .field("Loading", &ResultScreen::Loading).required()
        .field("currencyText", &ResultScreen::balance_text).required()
        .field("donorCoins", &ResultScreen::coins_earned).required().starts_inactive()
        .field("storePageUrl", &ResultScreen::storePageUrl)
        .check([](const ResultScreen& s, host::CheckReport& report) {
            scene_ops::check_page_address("storePageUrl", s.storePageUrl, report);
            if (const FloatingText* donor = s.coins_earned.get()) {
                if (donor->enabled()) {
                    report.push_back("donorCoins must start disabled: it floats once coins are paid");
                }
                if (!donor->object().get<host::Text>()) {
                    report.push_back("donorCoins needs a Text on its object (\"" +
                                     donor->object().name() + "\")");
                }
            }
        })
        .op("homeButton_OnClickListener", &ResultScreen::homeButton_OnClickListener)
        .op("RefreshButton_OnClickListener", &ResultScreen::RefreshButton_OnClickListener)
        .op("NextButton_OnClickListener", &ResultScreen::NextButton_OnClickListener)
        .op("RateDialogYesButton_YesButton_OnClickListener",
            &ResultScreen::RateDialogYesButton_YesButton_OnClickListener)
        .op("RateDialogNoButton_NoButton_OnClickListener",
            &ResultScreen::RateDialogNoButton_NoButton_OnClickListener);
// clang-format on

}  // namespace
