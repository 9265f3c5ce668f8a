// The autopilot on the weapon screen of the front-end fixture: knife (free), M19 (800),
// Pickup_Sniper (1500, forced on levels 4, 12, 15, 16, 19), Pickup_M4 (3000), BOW (video).

#include "app/autopilot/weapon_chooser.h"

#include <gtest/gtest.h>

#include "game/prefs_keys.h"
#include "host/core/process_reset.h"
#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"
#include "support/fixture_weapons.h"

namespace {

// How one visit to the weapon screen ended. A step still at working means the chooser reached no
// verdict within the frame limit, which fails the step check in both tables.
struct Choice {
    app::WeaponChooser::Step step = app::WeaponChooser::Step::working;
    std::string failure;
    std::string played;  // "SelectedCArs" once the level loads
    float balance = 0;
};

// What the store holds before the screen opens, and the weapon asked for. An empty wanted leaves
// the choice to the chooser.
struct Screen {
    int level = 1;
    float balance = 1000;
    std::vector<std::string> owned;
    std::string wanted;
};

// Plays one visit from a reset process with its own world and store, so purchases in one table row
// cannot reach the next.
Choice choose(const Screen& setup) {
    host::reset_process();
    const support::FixtureWeapons fixture_prices;
    host::World world;
    host::MemoryPrefs prefs;
    world.set_prefs(&prefs);
    prefs.set_int(prefs_keys::Level, setup.level);
    prefs.set_int(prefs_keys::First__Time_Cash, 1);
    prefs.set_float(prefs_keys::TotalCoins, setup.balance);
    // A 1 under the item's key is also what a purchase leaves behind, so these weapons count as
    // already bought.
    for (const auto& item : setup.owned) prefs.set_int(prefs_keys::Item_Cash(item), 1);
    host::SceneFiles(std::filesystem::path(HUNT_TEST_DIR) / "fixtures" / "frontend").install(world);
    EXPECT_TRUE(world.load_scene_now("CarChooseScene"));
    app::WeaponChooser chooser(setup.wanted);
    Choice choice;
    const double start = world.time().time;
    // The loop ends when the scene changes; 600 frames bound a visit that never leads on.
    for (int frame = 0; frame < 600 && world.scene().name() == "CarChooseScene"; ++frame) {
        // Once the chooser reports played it is not asked again, but the world keeps stepping so
        // that the level can load.
        if (choice.step == app::WeaponChooser::Step::working) {
            choice.step = chooser.before_frame(world.scene(), world.time().time - start);
            if (choice.step == app::WeaponChooser::Step::stuck) break;
        }
        world.step();
    }
    choice.failure = chooser.failure();
    // The selection is read only if the level was reached. Otherwise played stays empty and
    // matches no row, even if a weapon had been selected.
    if (world.scene().name() == "GamePlay")
        choice.played = prefs.get_string(prefs_keys::SelectedCArs);
    choice.balance = prefs.get_float(prefs_keys::TotalCoins);
    return choice;
}

TEST(WeaponChooser, PlaysTheBestWeaponItHasOrCanAfford) {
    struct Case {
        const char* what;
        Screen setup;
        const char* played;
        float balance;
    };
    // The last number is the balance left: 1000 - 800 = 200 for the pistol, 2000 - 1500 = 500 for
    // the sniper, 5000 - 3000 = 2000 for the rifle. Where the played weapon is owned or free, the
    // balance must not move, even with 9000 in hand.
    const Case cases[] = {
        {"the pistol beats the knife, and is bought", {1, 1000, {}, ""}, "M19", 200},
        {"too poor for anything but the free knife", {1, 500, {}, ""}, "knife", 500},
        {"the sniper beats everything", {2, 2000, {}, ""}, "Pickup_Sniper", 500},
        {"a sniper in hand beats a dearer rifle",
         {3, 9000, {"Pickup_Sniper"}, ""},
         "Pickup_Sniper",
         9000},
        {"a rifle in hand beats buying a pistol", {3, 1000, {"Pickup_M4"}, ""}, "Pickup_M4", 1000},
        {"equals: the one in hand, no coins spent",
         {3, 5000, {"Pickup_Sniper", "M19"}, ""},
         "Pickup_Sniper",
         5000},
        {"asked for by its short name", {1, 5000, {}, "m4"}, "Pickup_M4", 2000},
        {"asked for by its item name", {1, 1000, {}, "knife"}, "knife", 1000},
        {"a forced level: the screen buys the sniper", {12, 2000, {}, ""}, "Pickup_Sniper", 500},
        {"a forced level plays the sniper whatever was asked",
         {16, 2000, {}, "knife"},
         "Pickup_Sniper",
         500},
        {"a forced level with the sniper owned",
         {19, 0, {"Pickup_Sniper"}, ""},
         "Pickup_Sniper",
         0},
    };
    for (const Case& c : cases) {
        const Choice choice = choose(c.setup);
        EXPECT_EQ(choice.step, app::WeaponChooser::Step::played)
            << c.what << ": " << choice.failure;
        EXPECT_EQ(choice.played, c.played) << c.what;
        EXPECT_EQ(choice.balance, c.balance) << c.what;
    }
}

TEST(WeaponChooser, SaysWhyItCannotGoOn) {
    struct Case {
        Screen setup;
        const char* failure;
    };
    // A forced or requested weapon has no fallback: with 1000 coins the pistol at 800 is within
    // reach in each row, yet the chooser stops instead of buying it.
    const Case cases[] = {
        {{4, 1000, {}, ""}, "cannot afford \"Pickup_Sniper\" (price 1500, balance 1000)"},
        {{1, 1000, {}, "Pickup_M4"}, "cannot afford \"Pickup_M4\" (price 3000, balance 1000)"},
        {{1, 1000, {}, "laser"}, "the weapon screen offers no weapon \"laser\""},
        // A video item is never unlocked: no video is ever available.
        {{1, 1000, {}, "bow"},
         "\"BOW\" unlocks only by watching a video, and no video is available"},
    };
    for (const Case& c : cases) {
        const Choice choice = choose(c.setup);
        EXPECT_EQ(choice.step, app::WeaponChooser::Step::stuck) << c.failure;
        EXPECT_EQ(choice.failure, c.failure);
        // Being stuck must cost nothing; a pistol bought on the way would leave 200 instead of
        // 1000.
        EXPECT_EQ(choice.balance, c.setup.balance) << c.failure;
    }
}

// The short name drops the "Pickup_" prefix, and case is ignored on both forms.
TEST(WeaponChooser, NamesMatchTheItemOrItsShortNameWhateverTheCase) {
    EXPECT_TRUE(app::WeaponChooser::names("Pickup_Sniper", "Pickup_Sniper"));
    EXPECT_TRUE(app::WeaponChooser::names("sniper", "Pickup_Sniper"));
    EXPECT_TRUE(app::WeaponChooser::names("SNIPER", "Pickup_Sniper"));
    EXPECT_TRUE(app::WeaponChooser::names("pickup_sniper", "Pickup_Sniper"));
    // The whole name has to match, so a leading part is not enough. An empty name matches no item,
    // which keeps "nothing asked for" apart from a request.
    EXPECT_FALSE(app::WeaponChooser::names("snipe", "Pickup_Sniper"));
    EXPECT_FALSE(app::WeaponChooser::names("", "knife"));
}

}  // namespace
