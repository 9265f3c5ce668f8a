// The result screen's tally of the hunt, followed through a level the bot plays: each species
// against its target, the time, the coins earned and the balance, as the store and the bot's
// own line have them.
#include "window/screens/hunt_summary.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/autopilot/autopilot.h"
#include "app/session/game_session.h"
#include "game/prefs_keys.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

namespace {

// The bot's frames, the tally followed after each, until the result screen has shown a while.
class Followed final : public app::FrameDriver {
public:
    explicit Followed(app::FrameDriver& pilot) : pilot_(pilot) {}
    void before_frame(host::World& world) override { pilot_.before_frame(world); }
    bool after_frame(host::World& world) override {
        const bool go_on = pilot_.after_frame(world);
        window::follow_hunt(world);
        if (world.scene().name() == "LevelComplet") ++on_result_;
        return go_on && on_result_ < 30;
    }

private:
    app::FrameDriver& pilot_;
    int on_result_ = 0;
};

TEST(HuntSummary, TheResultScreensTallyMatchesTheStoreAndTheHunt) {
    host::MemoryPrefs store;
    store.set_float(prefs_keys::TotalCoins, 700);
    app::SessionConfig config;
    config.scenes = HUNT_SOURCE_SCENES;
    app::GameSession session(config, store);
    std::string error;
    ASSERT_TRUE(session.start("Boot", error)) << error;
    app::AutopilotPlan plan;
    plan.only_level = 1;
    std::ostringstream said;
    app::Autopilot pilot(plan, said);
    Followed followed(pilot);
    app::FixedPacer pacer;
    session.run(followed, pacer);
    ASSERT_EQ(session.world().scene().name(), "LevelComplet") << said.str();

    const window::HuntSummary& s = window::hunt_summary();
    ASSERT_TRUE(s.ready);
    const float balance = store.get_float(prefs_keys::TotalCoins);
    EXPECT_EQ(s.coins_after, balance);
    EXPECT_GT(s.coins_after - s.coins_before, 0.f) << "a completed level pays";
    ASSERT_GE(s.row_count, 1);
    // The bot's line ("level 1 complete in 0:13 game time (m19): 2 deer; coins 2200") names
    // the same kills, the same play time and the same balance.
    const std::string line = said.str();
    for (int i = 0; i < s.row_count; ++i) {
        const window::HuntSummary::Row& r = s.rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.taken, r.target) << r.species << ": the level is complete";
        std::string word = r.species;
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(line.find(std::to_string(r.taken) + " " + word), std::string::npos)
            << r.species << " in " << line;
    }
    const int secs = static_cast<int>(s.seconds + 0.5);
    char time[16];
    std::snprintf(time, sizeof time, "%d:%02d", secs / 60, secs % 60);
    EXPECT_NE(line.find(std::string("in ") + time + " game time"), std::string::npos)
        << time << " in " << line;
    EXPECT_NE(line.find("coins " + std::to_string(static_cast<int>(balance))), std::string::npos)
        << line;
}

}  // namespace
