// The result screen: views, unlock, payout and the rate dialogue.
#include "frontend/ResultScreen.h"

#include <gtest/gtest.h>

#include "effects/FloatingText.h"
#include "host/ui/url.h"
#include "support/screen_fixture.h"

namespace {

// Stores the outcome of a level, opens the result screen and checks what it shows, stores and
// pays. The constructor fills and saves the store, start builds the scene and runs its first step,
// and that step does the unlock, the payout and the choice of view. The coin text follows a second
// later, while the buttons act at the press. Values set between construction and start are seen by
// the screen as if an earlier scene had left them.
struct Result : support::Screen {
    Result(const char* outcome, int level, int unlocked, float balance) {
        prefs.set_string("LevelEnd", outcome);
        prefs.set_int("Level", level);
        prefs.set_int("unlocking_no_pref", unlocked);
        prefs.set_float("TotalCoins", balance);
        // Saved here so that nothing is pending when the screen starts. A pending value or a
        // changed durable one found later is then the screen's own doing.
        prefs.save();
    }
    void start(bool times_up_shown = false) {
        open("LevelComplet", [this, times_up_shown](host::Scene& s) {
            screen = &s.create_object("Result").add<ResultScreen>();
            screen->storePageUrl = "https://example.org/store/hunt";
            screen->NextButton = next = &hidden(s, "Next");
            screen->RateDialog = rate = &hidden(s, "Rate");
            screen->failure_headline = over = &hidden(s, "Over");
            screen->completion_headline = complete = &hidden(s, "Complete");
            screen->dialogue = panel = &hidden(s, "Panel");
            screen->time_up_line = times_up = &hidden(s, "TimesUp");
            // A scene may be designed with this line already visible, and the failure and
            // completion views treat that case differently.
            times_up->set_active(times_up_shown);
            screen->Loading = loading = &hidden(s, "Loading");
            screen->balance_text = currency = &s.create_object("Coins").add<host::Text>();
            host::GameObject& donor_object = hidden(s, "Donor");
            donor_text = &donor_object.add<host::Text>();
            donor = &donor_object.add<FloatingText>();
            donor->alphaValue = 1;
            // The coin text is both disabled and on a hidden object, so the screen has to switch
            // on the component as well as the object.
            donor->set_enabled(false);
            screen->coins_earned = donor;
        });
        world.step();
    }
    ResultScreen* screen = nullptr;
    host::GameObject *next = nullptr, *rate = nullptr, *over = nullptr, *complete = nullptr,
                     *panel = nullptr, *times_up = nullptr, *loading = nullptr;
    host::Text *currency = nullptr, *donor_text = nullptr;
    FloatingText* donor = nullptr;
};

// Completing the highest unlocked level unlocks the next one, up to 20; a stored 21 is brought
// down to 20. Levels 1 to 3 pay 500, levels 4 to 15 pay 1500, and the rest pay nothing and show no
// coin text.
TEST(ResultScreen, ACompletionUnlocksTheNextLevelAndPaysByTheTable) {
    struct Case {
        int level, unlocked;
        float balance;
        int unlocked_after;
        float balance_after;
        const char* coin_text;  // "" = none shown
    };
    // The payout depends on the balance before it. 9999.5 is below 10000, so the full 1500 is
    // added and the result, 11499.5, passes that mark. At exactly 10000 nothing is added.
    const Case cases[] = {
        {1, 1, 0, 2, 500, "500+"},
        {3, 3, 0.5f, 4, 500.5f, "500+"},
        {5, 5, 0, 6, 1500, "1500+"},
        {15, 15, 9999.5f, 16, 11499.5f, "1500+"},  // a gate, not a ceiling
        {4, 4, 10000, 5, 10000, "1500+"},          // nothing added, yet the text shows
        {2, 7, 250, 7, 750, "500+"},               // a replay pays without unlocking
        {16, 16, 0, 17, 0, ""},
        {19, 19, 100, 20, 100, ""},
        {20, 20, 0, 20, 0, ""},  // no level 21
        {21, 21, 0, 20, 0, ""},
        {0, 3, 0, 3, 0, ""},
    };
    for (const Case& c : cases) {
        Result r("complete", c.level, c.unlocked, c.balance);
        host::LogCapture log;
        // Taken after the fixture's own save, so the difference counts just the saves made by the
        // start.
        const int saves_before = r.prefs.saves;
        r.start();
        const std::string label = "level " + std::to_string(c.level);
        // The unlock and the payout in one save: no crash can keep one without the other.
        EXPECT_LE(r.prefs.saves - saves_before, 1) << label;
        EXPECT_EQ(r.prefs.durable.get_int("unlocking_no_pref"), c.unlocked_after) << label;
        EXPECT_FLOAT_EQ(r.prefs.durable.get_float("TotalCoins"), c.balance_after) << label;
        // A completed level is a turn of the progress: synced, safe from a power cut.
        EXPECT_EQ(r.prefs.synced.get_int("unlocking_no_pref"), c.unlocked_after) << label;
        EXPECT_FLOAT_EQ(r.prefs.synced.get_float("TotalCoins"), c.balance_after) << label;

        EXPECT_TRUE(r.complete->active_self()) << label;
        EXPECT_TRUE(r.next->active_self()) << label;
        EXPECT_FALSE(r.over->active_self()) << label;
        EXPECT_EQ(r.prefs.get_int("unlocking_no_pref"), c.unlocked_after) << label;
        EXPECT_FLOAT_EQ(r.prefs.get_float("TotalCoins"), c.balance_after) << label;
        // Flushed at once, so leaving the program from this screen keeps both.
        EXPECT_FALSE(r.prefs.has_pending()) << label;
        EXPECT_EQ(r.currency->text, host::text(c.balance_after)) << label;
        EXPECT_TRUE(log.contains("pref" + std::to_string(c.level))) << label;

        // The coin text appears 64 frames of 1/64 s after the start. 63 frames give 0.984 s, and
        // the single step below completes the second.
        r.world.step_frames(63);  // just short of 1 s after the start
        EXPECT_FALSE(r.donor->object().active_self()) << label;
        r.world.step();
        const bool shown = *c.coin_text != '\0';
        EXPECT_EQ(r.donor->object().active_self(), shown) << label;
        EXPECT_EQ(r.donor->enabled(), shown) << label;
        EXPECT_EQ(r.donor_text->text, c.coin_text) << label;
    }
}

TEST(ResultScreen, TheBalanceShowsInGeneralFormat) {
    // Level 2 adds 500 to 1234.25. The text has no padding zeros, just as a balance of 100 reads
    // "100" in the failure test.
    Result r("", 2, 1, 1234.25f);
    r.start();
    EXPECT_EQ(r.currency->text, "1734.25");
    EXPECT_TRUE(r.complete->active_self());  // an empty outcome is a completion
}

TEST(ResultScreen, AFailureShowsItsViewAndNeitherUnlocksNorPays) {
    struct Case {
        int time_up;
        bool shown_before, shown_after;
    };
    // With timeUp at 1 the line is switched on. At 0 the failure view leaves it as the scene had
    // it, so a line that was visible stays visible.
    for (const Case& c : {Case{1, false, true}, Case{0, false, false}, Case{0, true, true}}) {
        Result r("GameOver", 5, 5, 100);
        r.prefs.set_int("timeUp", c.time_up);
        r.start(c.shown_before);
        EXPECT_TRUE(r.over->active_self());
        EXPECT_FALSE(r.complete->active_self());
        EXPECT_FALSE(r.next->active_self());
        EXPECT_EQ(r.times_up->active_self(), c.shown_after) << c.time_up << c.shown_before;
        EXPECT_EQ(r.prefs.get_int("unlocking_no_pref"), 5);
        EXPECT_FLOAT_EQ(r.prefs.get_float("TotalCoins"), 100);
        EXPECT_EQ(r.currency->text, "100");
        // Two seconds go past the moment when a completion would show its coin text.
        r.run(2);
        EXPECT_FALSE(r.donor->object().active_self());
    }
}

// The comparison is exact in case and spaces, and whatever does not match counts as a completion,
// even an empty text. Such an outcome unlocks level 6 and also hides a time-up line that was
// visible.
TEST(ResultScreen, OnlyTheExactFailureTextSelectsTheFailureView) {
    for (const char* outcome : {"gameover", "GameOver ", "complete", ""}) {
        Result r(outcome, 5, 5, 0);
        r.start(true);
        EXPECT_TRUE(r.complete->active_self()) << outcome;
        EXPECT_FALSE(r.times_up->active_self()) << outcome;
        EXPECT_EQ(r.prefs.get_int("unlocking_no_pref"), 6) << outcome;
    }
}

TEST(ResultScreen, DecliningTheRateDialogueShowsItAgainNextTime) {
    for (int visit = 0; visit < 2; ++visit) {
        Result r("complete", 2, 5, 0);
        r.start();
        EXPECT_TRUE(r.rate->active_self()) << visit;
        EXPECT_FALSE(r.panel->active_self()) << visit;
        host::clear_opened_urls();
        r.screen->RateDialogNoButton_NoButton_OnClickListener();
        EXPECT_FALSE(r.rate->active_self());
        EXPECT_TRUE(r.panel->active_self());
        // 0 is the value that makes the start show the dialogue, so declining must not write a 1
        // here.
        EXPECT_EQ(r.prefs.get_int("rate"), 0);
        EXPECT_TRUE(host::opened_urls().empty());
    }
}

TEST(ResultScreen, AcceptingTheRateDialogueOpensTheStorePageAndRemovesItForGood) {
    {
        Result r("complete", 2, 5, 0);
        r.start();
        // The list of opened addresses belongs to the process, not to this screen, so it is
        // emptied before the press and again after it.
        host::clear_opened_urls();
        r.screen->RateDialogYesButton_YesButton_OnClickListener();
        EXPECT_EQ(host::opened_urls(), std::vector<std::string>{"https://example.org/store/hunt"});
        host::clear_opened_urls();
        // The yes is flushed at the press, so it survives leaving the program from this screen.
        EXPECT_EQ(r.prefs.durable.get_int("rate"), 1);
        EXPECT_FALSE(r.rate->active_self());
        EXPECT_TRUE(r.panel->active_self());
    }
    Result again("complete", 2, 5, 0);
    // Set before start, because the start decides between the rate dialogue and the panel from
    // this value.
    again.prefs.set_int("rate", 1);
    again.start();
    EXPECT_FALSE(again.rate->active_self());
    EXPECT_TRUE(again.panel->active_self());
}

TEST(ResultScreen, ARefusedStoreAddressStillRecordsTheYes) {
    Result r("complete", 2, 5, 0);
    r.start();
    // Changed after the start and still used by the press, so the address is read when the button
    // is pressed.
    r.screen->storePageUrl = "market://details";
    host::clear_opened_urls();
    r.screen->RateDialogYesButton_YesButton_OnClickListener();
    EXPECT_TRUE(host::opened_urls().empty());
    // The answer is recorded whether or not the address could be opened, so the player is not
    // asked again.
    EXPECT_EQ(r.prefs.get_int("rate"), 1);
    const host::CheckReport report = support::check(*r.screen);
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0],
              "storePageUrl must be an absolute http:// or https:// address, is "
              "\"market://details\"");
}

// The home and refresh buttons show the loading overlay first; the next button changes the scene
// without it.
TEST(ResultScreen, TheThreeWaysOn) {
    struct Case {
        void (ResultScreen::*press)();
        const char* scene;
        bool overlay;
    };
    const Case cases[] = {
        {&ResultScreen::homeButton_OnClickListener, "Home", true},
        {&ResultScreen::RefreshButton_OnClickListener, "GamePlay", true},
        {&ResultScreen::NextButton_OnClickListener, "LevelSelection2", false},
    };
    for (const Case& c : cases) {
        Result r("complete", 2, 5, 0);
        r.start();
        (r.screen->*c.press)();
        // Must be read before the step, which replaces the scene that owns the overlay.
        EXPECT_EQ(r.loading->active_self(), c.overlay) << c.scene;
        r.world.step();
        EXPECT_EQ(r.scene(), c.scene);
    }
}

// The balance is paid at the start, and only the coin text waits. Leaving early loses the text but
// not the 500, and running past the one-second mark shows that the delayed action does not disturb
// the next scene.
TEST(ResultScreen, LeavingBeforeTheCoinTextShowsDropsIt) {
    Result r("complete", 2, 2, 0);
    r.start();
    r.screen->NextButton_OnClickListener();
    r.run(2);
    EXPECT_EQ(r.scene(), "LevelSelection2");
    EXPECT_FLOAT_EQ(r.prefs.get_float("TotalCoins"), 500);
}

TEST(ResultScreen, TheSceneCheckWantsADisabledCoinTextWithItsText) {
    Result r("complete", 2, 2, 0);
    r.start();
    // The check runs before the second is over, while the coin text is still disabled. Once the
    // screen had enabled it, the same check would report a problem.
    EXPECT_TRUE(support::check(*r.screen).empty());
    r.donor->set_enabled(true);
    EXPECT_EQ(support::check(*r.screen).size(), 1u);
}

}  // namespace
