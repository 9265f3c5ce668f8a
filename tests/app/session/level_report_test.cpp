// The lines a person reads from `hunt play` and `hunt level`.

#include "app/session/level_report.h"

#include <gtest/gtest.h>

#include "game/prefs_keys.h"
#include "host/store/prefs.h"

namespace {

using game::index_of;
using game::Species;

// Fractions are cut, not rounded, so 59.99 stays 0:59. The hour field appears only from 3600 on,
// and minutes then take two digits: 3725.5 is 1 h, 2 min and 5 s, hence 1:02:05. A negative time
// reads as zero.
TEST(LevelReport, ClockText) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0:00"},     {59.99, "0:59"},   {192.4, "3:12"},     {600, "10:00"},
                          {3599, "59:59"}, {3600, "1:00:00"}, {3725.5, "1:02:05"}, {-4, "0:00"}};
    for (const Case& c : cases) EXPECT_EQ(app::clock_text(c.seconds), c.text) << c.seconds;
}

// A leading Pickup_ is dropped and the rest put in lower case, but only if something is left: a
// bare "Pickup_" keeps its prefix and becomes "pickup_". An empty name gets words of its own, so
// the report never shows empty brackets.
TEST(LevelReport, WeaponWords) {
    struct Case {
        const char* item;
        const char* word;
    };
    const Case cases[] = {{"Pickup_Sniper", "sniper"}, {"Pickup_AK47", "ak47"}, {"BOW", "bow"},
                          {"knife", "knife"},          {"Pickup_", "pickup_"},  {"", "no weapon"}};
    for (const Case& c : cases) EXPECT_EQ(app::weapon_word(c.item), c.word) << c.item;
}

TEST(LevelReport, KillsInCatalogueOrderWithPeoplesWords) {
    // The braces zero every count, which the "no kills" check depends on.
    app::KillCounts kills{};
    EXPECT_EQ(app::kills_text(kills), "no kills");
    // The lion is counted before the zebra but printed after it, so the order of the text does not
    // follow the order of the assignments. Species with a zero count are left out.
    kills[index_of(Species::lion)] = 1;
    kills[index_of(Species::zebra)] = 3;
    kills[index_of(Species::hipo)] = 2;
    kills[index_of(Species::croco)] = 1;
    EXPECT_EQ(app::kills_text(kills), "3 zebra, 1 lion, 2 hippo, 1 crocodile");
}

TEST(LevelReport, LevelLines) {
    // The one result is changed step by step, so each later line also shows which fields carry
    // over from the step before.
    app::LevelResult r;
    r.level = 4;
    r.complete = true;
    r.game_seconds = 192.7;
    r.weapon = "Pickup_Sniper";
    r.kills[index_of(Species::zebra)] = 3;
    r.kills[index_of(Species::lion)] = 1;
    r.coins = 4000;
    EXPECT_EQ(app::level_line(r),
              "level 4 complete in 3:12 game time (sniper): 3 zebra, 1 lion; coins 4000");

    r.complete = false;
    r.game_seconds = 480;
    // The reason belongs to the failed line only. The attempt field is still at its default here,
    // and the line announces attempt 2 of 3, so the default stands for the first try.
    r.reason = "the time ran out";
    r.kills = {};
    r.coins = 2500.5f;
    EXPECT_EQ(app::level_line(r),
              "level 4 failed after 8:00 game time (sniper): the time ran out; no kills; "
              "coins 2500.5; trying again (attempt 2 of 3)");
    // With the third attempt used up there is no next one to announce, so the ending changes from
    // trying again to giving up.
    r.attempt = 3;
    EXPECT_EQ(app::level_line(r),
              "level 4 failed after 8:00 game time (sniper): the time ran out; no kills; "
              "coins 2500.5; giving up after 3 attempts");
}

// The count is the unlocked level minus one, held between 0 and 19, because a level unlocks when
// the one before it is done. Level 20 unlocks nothing, so 20 is reached only while the last saved
// level is 20 and its outcome is "complete".
TEST(LevelReport, LevelsCompleteFromTheSavedProgress) {
    struct Case {
        int unlocked;
        int level;
        const char* outcome;
        int complete;
    };
    const Case cases[] = {
        {0, 0, "", 0},             // a fresh store
        {1, 1, "GameOver", 0},     // level 1 failed
        {2, 1, "complete", 1},     // level 1 done
        {20, 19, "complete", 19},  // level 20 unlocked, not yet played
        {20, 20, "GameOver", 19},  // level 20 failed
        {20, 20, "complete", 20},  // the last level done: nothing unlocks past it
        {20, 7, "complete", 19},   // a replay of level 7 afterwards hides it again
        {35, 0, "", 19},           // more than the game ever writes
    };
    for (const Case& c : cases) {
        // A new store for each case keeps the three keys of one row from reaching the next.
        host::MemoryPrefs prefs;
        prefs.set_int(prefs_keys::unlocking_no_pref, c.unlocked);
        prefs.set_int(prefs_keys::Level, c.level);
        prefs.set_string(prefs_keys::LevelEnd, c.outcome);
        EXPECT_EQ(app::levels_complete(prefs), c.complete) << c.unlocked << " " << c.level;
    }
    EXPECT_EQ(app::summary_line(7), "7 of 20 levels complete");
}

// When saves failed the line never claims more than the store holds.
TEST(LevelReport, TheLastLineCountsTheSavedLevelsAndSaysWhatWasNotSaved) {
    struct Case {
        int saved, completed;
        const char* line;
    };
    // The tail gives the difference: 3 completed with 1 saved leaves 2 unsaved. When saved is
    // equal or larger, as with 4 and 2, the tail is dropped.
    const Case cases[] = {
        {3, 3, "3 of 20 levels complete"},
        {1, 3, "1 of 20 levels complete (saved); 2 more completed but not saved"},
        {0, 1, "0 of 20 levels complete (saved); 1 more completed but not saved"},
        {4, 2, "4 of 20 levels complete"},  // nothing claimed beyond the store
    };
    for (const Case& c : cases) EXPECT_EQ(app::summary_line(c.saved, c.completed), c.line);
}

}  // namespace
