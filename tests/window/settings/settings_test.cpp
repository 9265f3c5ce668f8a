// The player's settings in the store: defaults, round trips, clamping reported once, and keys
// that no game key can meet.

#include "window/settings/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/prefs_keys.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"

namespace {

namespace keys = frontend_keys;

TEST(Settings, AStoreThatNeverSavedThemReadsTheDefaults) {
    host::MemoryPrefs prefs;
    std::vector<std::string> reports;
    EXPECT_EQ(frontend::load_settings(prefs, &reports), frontend::Settings{});
    EXPECT_TRUE(reports.empty());
    // Loading defaults must not write them: the store stays empty, so an absent key still means
    // the player never saved that setting.
    EXPECT_TRUE(prefs.values().empty());
}

TEST(Settings, WhatIsSavedIsReadBack) {
    host::MemoryPrefs prefs;
    frontend::Settings s;
    s.volume = 0;  // muted is a setting, not an absent one
    // Lies inside the 0.1 to 5 range that the clamping cases below expect, and is exact in binary,
    // so the round trip can be compared without a tolerance.
    s.mouse_sensitivity = 2.5f;
    s.invert_look = true;
    s.fullscreen = true;
    s.window_width = 1920;
    s.window_height = 1080;
    frontend::save_settings(prefs, s);
    EXPECT_EQ(frontend::load_settings(prefs), s);
    // The raw values are checked as well, because a save and a load that shared the same wrong
    // encoding would still agree with each other. A bool is stored as the integer 0 or 1, the
    // volume as a float.
    EXPECT_EQ(prefs.get_int(keys::invert_look), 1);
    EXPECT_EQ(prefs.get_float(keys::volume), 0.f);
}

// One bad value and what it must become. Both numbers are floats so that one table serves both
// kinds of key; as_int picks the setter and getter, and whole numbers of this size, such as
// 100000, are exact in a float.
struct OutOfRange {
    std::string_view key;
    bool as_int;
    float stored;
    float expected;
};

TEST(Settings, OutOfRangeValuesAreClampedAndReportedOnce) {
    // Volume and sensitivity are pushed past both ends of their ranges. The flags are integers
    // clamped to 0 and 1, so 7 turns into 1 and -1 into 0.
    const OutOfRange cases[] = {
        {keys::volume, false, 3.f, 1.f},
        {keys::volume, false, -0.5f, 0.f},
        {keys::mouse_sensitivity, false, 0.f, 0.1f},
        {keys::mouse_sensitivity, false, 50.f, 5.f},
        {keys::invert_look, true, 7, 1},
        {keys::fullscreen, true, -1, 0},
        {keys::window_width, true, 10, 640},
        {keys::window_height, true, 100000, 4320},
    };
    for (const OutOfRange& c : cases) {
        host::MemoryPrefs prefs;
        // Every setting starts out saved and valid, so the single report expected below can only
        // come from the one key overwritten next.
        frontend::save_settings(prefs, frontend::Settings{});
        if (c.as_int)
            prefs.set_int(c.key, static_cast<int>(c.stored));
        else
            prefs.set_float(c.key, c.stored);
        std::vector<std::string> reports;
        frontend::load_settings(prefs, &reports);
        // An assertion, not an expectation, because the next line reads reports[0]. A failure here
        // also ends the remaining cases.
        ASSERT_EQ(reports.size(), 1u) << c.key;
        EXPECT_NE(reports[0].find(std::string(c.key)), std::string::npos) << reports[0];
        // Read from the store and not from the returned settings: this is what shows that loading
        // wrote the clamped value back.
        const float now =
            c.as_int ? static_cast<float>(prefs.get_int(c.key)) : prefs.get_float(c.key);
        EXPECT_EQ(now, c.expected) << c.key;
        // Written back clamped, so the next start has nothing to say.
        reports.clear();
        frontend::load_settings(prefs, &reports);
        EXPECT_TRUE(reports.empty()) << c.key;
    }
}

TEST(Settings, ARangeIsGivenForEveryKeyOfTheFrontEnd) {
    std::set<std::string_view> ranged;
    for (const auto& r : frontend::setting_ranges()) {
        ranged.insert(r.key);
        // Strictly less, since a range with equal ends would pin its setting to one value.
        EXPECT_LT(r.min, r.max) << r.key;
    }
    // Set equality fails both for a key without a range and for a range whose key is not listed
    // here, so a new setting has to be added to this list too.
    EXPECT_EQ(ranged, (std::set<std::string_view>{keys::volume, keys::mouse_sensitivity,
                                                  keys::invert_look, keys::fullscreen,
                                                  keys::window_width, keys::window_height}));
}

// Every key the game can write: its fixed keys, and the keys composed from the name of any object
// of any scene it has.
TEST(Settings, NoFrontEndKeyMeetsAKeyOfTheGame) {
    // The set drops duplicates, so an object that shares its name with a fixed key, or with an
    // object of another scene, does no harm.
    std::set<std::string> game_keys = {std::string(prefs_keys::Level),
                                       std::string(prefs_keys::unlocking_no_pref),
                                       std::string(prefs_keys::TotalCoins),
                                       std::string(prefs_keys::First__Time_Cash),
                                       std::string(prefs_keys::SelectedCArs),
                                       std::string(prefs_keys::SelectedCArsIndex),
                                       std::string(prefs_keys::LevelEnd),
                                       std::string(prefs_keys::timeUp),
                                       std::string(prefs_keys::rate),
                                       std::string(prefs_keys::tutorial_first),
                                       std::string(prefs_keys::tutorial),
                                       std::string(prefs_keys::indication_),
                                       std::string(prefs_keys::cb_loading),
                                       std::string(prefs_keys::Comp_Lock),
                                       std::string(prefs_keys::Carotourus_Lock),
                                       std::string(prefs_keys::Game_Type)};
    host::World world;
    host::SceneFiles files(host::SceneFiles::default_folder());
    files.install(world);
    for (const char* scene :
         {"Boot", "Home", "LevelSelection2", "CarChooseScene", "GamePlay", "LevelComplet"}) {
        // Stops the test at once: with a scene missing, its objects would add no keys and the
        // checks below would pass over a smaller set.
        ASSERT_TRUE(world.load_scene_now(scene)) << scene << ": " << world.last_load_error();
        // A std::function and not a plain auto lambda, because the body calls itself by name for
        // the children. It captures by reference, so it must not outlive this pass of the loop.
        std::function<void(const host::GameObject&)> visit = [&](const host::GameObject& o) {
            const std::string& n = o.name();
            // Each object gives five candidates: its bare name and the four keys composed from it.
            for (const std::string& k : {n, prefs_keys::Item_Cash(n), prefs_keys::Item_video(n),
                                         prefs_keys::Item_Status(n), prefs_keys::Text_Cash(n)})
                game_keys.insert(k);
            for (const auto& child : o.children()) visit(*child);
        };
        for (const auto& root : world.scene().roots()) visit(*root);
    }
    // The fixed list gives only 16 keys, so passing 100 proves that the walk really reached the
    // scenes' objects.
    EXPECT_GT(game_keys.size(), 100u);
    for (const auto& r : frontend::setting_ranges()) {
        EXPECT_TRUE(r.key.starts_with(keys::prefix)) << r.key;
        EXPECT_EQ(game_keys.count(std::string(r.key)), 0u) << r.key;
    }
    // The other half of the rule: front-end keys all carry the prefix and no game key does, so a
    // front-end key added later under the prefix cannot meet any key collected here.
    for (const std::string& k : game_keys) EXPECT_FALSE(k.starts_with(keys::prefix)) << k;
}

}  // namespace
