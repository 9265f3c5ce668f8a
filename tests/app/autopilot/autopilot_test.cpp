// The autopilot playing the fixture game (tests/fixtures/runner: the front-end fixture screens and
// a small play scene) through its screens, on a store in memory.

#include "app/autopilot/autopilot.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/prefs_keys.h"
#include "host/core/log.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/store/prefs.h"
#include "support/fixture_weapons.h"

namespace {

struct Played {
    std::vector<std::string> lines;
    bool succeeded = false;
    std::string failure;
    app::GameSession::End end{};
    int shots = 0;  // shots the first-person kit fired in the plays
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The autopilot, with the kit's shot counter read after every frame of play.
class Watched final : public app::FrameDriver {
public:
    Watched(app::Autopilot& pilot) : pilot_(pilot) {}
    void before_frame(host::World& world) override { pilot_.before_frame(world); }
    bool after_frame(host::World& world) override {
        if (world.scene().name() == "GamePlay") {
            if (auto* weapons = world.scene().find_first<host::fps::WeaponManager>()) {
                if (weapons->shots_fired() > shots_this_play) {
                    shots += weapons->shots_fired() - shots_this_play;
                    shots_this_play = weapons->shots_fired();
                }
            }
        } else {
            shots_this_play = 0;
        }
        return pilot_.after_frame(world);
    }
    int shots = 0;

private:
    app::Autopilot& pilot_;
    int shots_this_play = 0;
};

Played play(host::Prefs& store, app::AutopilotPlan plan, unsigned seed = 1) {
    const support::FixtureWeapons fixture_prices;
    app::SessionConfig config;
    config.scenes = std::filesystem::path(HUNT_TEST_DIR) / "fixtures" / "runner";
    config.seed = seed;
    config.max_frames = 300'000;
    app::GameSession session(config, store);
    std::string error;
    EXPECT_TRUE(session.start("Boot", error)) << error;
    std::ostringstream out;
    app::Autopilot pilot(plan, out);
    Watched watched(pilot);
    app::FixedPacer pacer;
    Played played;
    played.end = session.run(watched, pacer);
    played.lines = lines_of(out.str());
    played.succeeded = pilot.succeeded();
    played.failure = pilot.failure();
    played.shots = watched.shots;
    return played;
}

app::AutopilotPlan levels(int n) {
    app::AutopilotPlan plan;
    plan.levels = n;
    return plan;
}

TEST(Autopilot, AFreshStorePlaysTheFirstLevelsInOrderAndKeepsTheProgress) {
    host::MemoryPrefs store;
    const Played p = play(store, levels(2));
    EXPECT_TRUE(p.succeeded) << p.failure;
    EXPECT_EQ(p.end, app::GameSession::End::driver_done);
    ASSERT_EQ(p.lines.size(), 2u);
    // 1000 to start; the pistol (800) is the best it can buy; each level pays 500.
    EXPECT_TRUE(p.lines[0].starts_with("level 1 complete in 0:")) << p.lines[0];
    EXPECT_TRUE(p.lines[0].ends_with(" game time (m19): 1 deer; coins 700")) << p.lines[0];
    EXPECT_TRUE(p.lines[1].starts_with("level 2 complete in 0:")) << p.lines[1];
    EXPECT_TRUE(p.lines[1].ends_with(" game time (m19): 2 deer, 1 lion; coins 1200")) << p.lines[1];
    EXPECT_EQ(store.get_int(prefs_keys::unlocking_no_pref), 3);
    EXPECT_EQ(store.get_float(prefs_keys::TotalCoins), 1200);
    EXPECT_EQ(store.get_int(prefs_keys::Item_Cash("M19")), 1);
    EXPECT_EQ(store.get_string(prefs_keys::SelectedCArs), "M19");
    // Level 1's deer and level 2's two deer take two pistol shots each; the lion, which came
    // for the player, five. The fire button is pressed only while the shot would hit.
    EXPECT_EQ(p.shots, 2 + 4 + 5);
}

TEST(Autopilot, ASecondRunGoesOnWhereTheStoreSays) {
    host::MemoryPrefs store;
    ASSERT_EQ(play(store, levels(1)).lines.size(), 1u);
    const Played second = play(store, levels(1));
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_TRUE(second.lines[0].starts_with("level 2 complete")) << second.lines[0];
    EXPECT_EQ(store.get_int(prefs_keys::unlocking_no_pref), 3);
}

TEST(Autopilot, AFailedLevelIsTriedThreeTimesThenGivenUp) {
    host::MemoryPrefs store;
    store.set_int(prefs_keys::unlocking_no_pref, 3);
    const Played p = play(store, levels(0));
    EXPECT_FALSE(p.succeeded);
    EXPECT_EQ(p.failure, "level 3 failed 3 times");
    ASSERT_EQ(p.lines.size(), 3u);
    const std::string failed = "level 3 failed after 5:";
    for (const std::string& line : p.lines) EXPECT_TRUE(line.starts_with(failed)) << line;
    EXPECT_TRUE(
        p.lines[0].ends_with("(m19): the time ran out; no kills; coins 200; trying again "
                             "(attempt 2 of 3)"))
        << p.lines[0];
    EXPECT_TRUE(p.lines[1].ends_with("trying again (attempt 3 of 3)")) << p.lines[1];
    EXPECT_TRUE(p.lines[2].ends_with("giving up after 3 attempts")) << p.lines[2];
    EXPECT_EQ(store.get_int(prefs_keys::unlocking_no_pref), 3);
    EXPECT_EQ(store.get_string(prefs_keys::LevelEnd), "GameOver");
    EXPECT_EQ(p.shots, 0);
}

TEST(Autopilot, AFailureSaysThePlayerWasKilled) {
    // Level 6 starts beside a lion that kills with one bite and does not flinch.
    host::MemoryPrefs store;
    store.set_int(prefs_keys::unlocking_no_pref, 6);
    app::AutopilotPlan plan;
    plan.only_level = 6;
    const Played p = play(store, plan);
    EXPECT_FALSE(p.succeeded);
    ASSERT_EQ(p.lines.size(), 3u);
    for (const std::string& line : p.lines) {
        EXPECT_TRUE(line.starts_with("level 6 failed after 0:")) << line;
        EXPECT_NE(line.find("(m19): the player was killed; no kills;"), std::string::npos) << line;
    }
}

TEST(Autopilot, AForcedLevelPlaysWithTheSniperTheScreenBuys) {
    host::MemoryPrefs store;
    store.set_int(prefs_keys::unlocking_no_pref, 4);
    store.set_int(prefs_keys::First__Time_Cash, 1);
    store.set_float(prefs_keys::TotalCoins, 2000);
    const Played p = play(store, levels(1));
    EXPECT_TRUE(p.succeeded) << p.failure;
    ASSERT_EQ(p.lines.size(), 1u);
    // 2000 - 1500 for the sniper + 1500 paid for level 4; the zebra stands beyond the pistol's
    // reach, and one sniper shot is enough.
    EXPECT_TRUE(p.lines[0].ends_with("(sniper): 1 zebra; coins 2000")) << p.lines[0];
    EXPECT_EQ(store.get_int(prefs_keys::Item_Cash("Pickup_Sniper")), 1);
    EXPECT_EQ(p.shots, 1);
}

TEST(Autopilot, AForcedSniperItCannotAffordStopsItOnTheWeaponScreen) {
    host::MemoryPrefs store;
    store.set_int(prefs_keys::unlocking_no_pref, 4);
    const Played p = play(store, levels(1));
    EXPECT_FALSE(p.succeeded);
    EXPECT_EQ(p.failure,
              "on the weapon screen: cannot afford \"Pickup_Sniper\" (price 1500, balance 1000)");
    EXPECT_TRUE(p.lines.empty());
}

TEST(Autopilot, OneLevelWithTheWeaponAskedFor) {
    host::MemoryPrefs store;
    store.set_int(prefs_keys::unlocking_no_pref, 2);
    app::AutopilotPlan plan;
    plan.only_level = 1;
    plan.weapon = "knife";
    const Played p = play(store, plan);
    EXPECT_TRUE(p.succeeded) << p.failure;
    ASSERT_EQ(p.lines.size(), 1u);
    // The knife reaches 2.5 units: the bot walks up to the deer behind it and strikes twice.
    EXPECT_TRUE(p.lines[0].starts_with("level 1 complete")) << p.lines[0];
    EXPECT_TRUE(p.lines[0].ends_with("(knife): 1 deer; coins 1500")) << p.lines[0];
    EXPECT_EQ(p.shots, 2);
    EXPECT_EQ(store.get_int(prefs_keys::unlocking_no_pref), 2);  // a replay unlocks nothing
}

TEST(Autopilot, AFarAnimalIsReachedInTheJeep) {
    // Level 5's deer stands 320 units off, the pistol reaches 80, and the jeep waits 20 away.
    host::MemoryPrefs store;
    store.set_int(prefs_keys::unlocking_no_pref, 5);
    host::LogCapture log;
    app::AutopilotPlan plan;
    plan.only_level = 5;
    const Played p = play(store, plan);
    EXPECT_TRUE(p.succeeded) << p.failure;
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_TRUE(p.lines[0].ends_with("(m19): 1 deer; coins 1700")) << p.lines[0];
    EXPECT_TRUE(log.contains("autopilot: taking the jeep toward \"Gazelle (1)\""));
    EXPECT_TRUE(log.contains("onoff"));  // the game's get-in
    EXPECT_TRUE(log.contains("autopilot: out of the jeep"));
    EXPECT_FALSE(log.contains("autopilot: gave up the jeep"));
    EXPECT_EQ(p.shots, 2);
    // Walking the 240 units alone takes a minute at 4 units a second.
    EXPECT_TRUE(p.lines[0].starts_with("level 5 complete in 0:")) << p.lines[0];
}

TEST(Autopilot, TheSameSeedPlaysTheSameGame) {
    host::MemoryPrefs first, second;
    const Played a = play(first, levels(2), 7);
    const Played b = play(second, levels(2), 7);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.shots, b.shots);
    EXPECT_EQ(first.values(), second.values());
}

TEST(Autopilot, ALockedLevelAskedForIsRefusedOnTheGrid) {
    host::MemoryPrefs store;
    app::AutopilotPlan plan;
    plan.only_level = 5;
    const Played p = play(store, plan);
    EXPECT_FALSE(p.succeeded);
    EXPECT_EQ(p.failure, "level 5 is not unlocked on the level grid");
}

TEST(Autopilot, AFinishedGameIsNotPlayedAgain) {
    host::MemoryPrefs store;
    store.set_int(prefs_keys::unlocking_no_pref, 20);
    store.set_int(prefs_keys::Level, 20);
    store.set_string(prefs_keys::LevelEnd, "complete");
    const Played p = play(store, levels(0));
    EXPECT_TRUE(p.succeeded);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0], "all 20 levels are complete already");
}

}  // namespace
