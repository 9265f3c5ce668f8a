// The headless runner: frames paced by a fixed step or the wall clock, fed by a driver, ended by
// the driver, a stop flag or a frame bound.

#include "app/session/game_session.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "host/audio/audio.h"
#include "host/core/process_reset.h"
#include "host/core/scene.h"
#include "host/store/prefs.h"
#include "support/temp_dir.h"

namespace {

// Checks how a run is paced, what ends it and what state it starts from. The session tests share a
// fixture that writes a one-object scene to a temporary folder. A test that plays builds a session
// on it, loads the scene with start, then calls run, which calls the driver around each frame
// until the driver, the flag or the bound ends it. The pacer test needs no session: its clock and
// sleep are lambdas over one variable, so no real time passes.
TEST(WallClockPacer, FramesFollowTheClockWithinTheirBounds) {
    double now = 10;
    std::vector<double> sleeps;
    app::WallClockPacer pacer(
        0.01f, 0.1f, [&] { return now; },
        [&](double s) {
            sleeps.push_back(s);
            // Sleeping moves the same clock the pacer reads, so the next frame is measured from
            // after the wait.
            now += s;
        });
    EXPECT_FLOAT_EQ(pacer.next_frame(), 0.01f);  // the first frame is one short frame
    now += 0.03;
    EXPECT_NEAR(pacer.next_frame(), 0.03f, 1e-6f);
    EXPECT_TRUE(sleeps.empty());
    now += 0.004;  // too soon: it waits for the rest of the shortest frame
    EXPECT_NEAR(pacer.next_frame(), 0.01f, 1e-6f);
    ASSERT_EQ(sleeps.size(), 1u);
    // 0.01 - 0.004 = 0.006. The tolerance covers 0.01f, which as a double lies about 2e-10 below
    // 0.01.
    EXPECT_NEAR(sleeps[0], 0.006, 1e-9);
    now += 5;  // a stall is not thrown at the game whole
    EXPECT_FLOAT_EQ(pacer.next_frame(), 0.1f);
}

// Counts frames and stops after a number of them.
class CountingDriver final : public app::FrameDriver {
public:
    explicit CountingDriver(int stop_after) : stop_after_(stop_after) {}
    void before_frame(host::World& world) override { times.push_back(world.time().time); }
    // Counts first, then compares: with 120 the 119th call still returns true and the 120th false,
    // so exactly 120 frames run.
    bool after_frame(host::World&) override { return ++frames < stop_after_; }
    int frames = 0;
    std::vector<double> times;

private:
    int stop_after_;
};

class GameSessionTest : public testing::Test {
protected:
    void SetUp() override {
        test_support::write_file(dir / "Boot.json", R"({"objects": [{"name": "Loader"}]})");
        config.scenes = dir.path();
    }
    test_support::TempDir dir;
    app::SessionConfig config;
    host::MemoryPrefs store;
};

TEST_F(GameSessionTest, RunsFixedFramesUntilTheDriverStops) {
    app::GameSession session(config, store);
    std::string error;
    ASSERT_TRUE(session.start("Boot", error)) << error;
    EXPECT_EQ(session.world().scene().name(), "Boot");
    // Compares addresses: the world must write to the caller's store itself, not to a copy.
    EXPECT_EQ(&session.world().prefs(), &store);
    CountingDriver driver(120);
    app::FixedPacer pacer;
    EXPECT_EQ(session.run(driver, pacer), app::GameSession::End::driver_done);
    EXPECT_EQ(driver.frames, 120);
    EXPECT_EQ(session.timing().frames(), 120u);
    EXPECT_NEAR(session.timing().game_seconds(), 2.0, 1e-4);
    // Entry 60 was taken before the 61st frame, so 60 steps had passed: 60 / 60 = 1.0.
    EXPECT_NEAR(driver.times[60], 1.0, 1e-4);  // fed before each frame, at 1/60 s steps
    EXPECT_GT(session.timing().wall_seconds(), 0);
}

TEST_F(GameSessionTest, AStopFlagEndsTheRunBetweenFrames) {
    app::GameSession session(config, store);
    std::string error;
    ASSERT_TRUE(session.start("Boot", error));
    std::atomic<bool> stop{false};
    struct Stopper final : app::FrameDriver {
        std::atomic<bool>* flag;
        int frames = 0;
        void before_frame(host::World&) override {}
        bool after_frame(host::World&) override {
            // The driver still asks to go on, so only the flag can end this run.
            if (++frames == 5) flag->store(true);
            return true;
        }
    } driver;
    driver.flag = &stop;
    app::FixedPacer pacer;
    EXPECT_EQ(session.run(driver, pacer, &stop), app::GameSession::End::stopped);
    EXPECT_EQ(driver.frames, 5);
}

TEST_F(GameSessionTest, AFrameBoundEndsARunThatWouldNot) {
    config.max_frames = 30;
    app::GameSession session(config, store);
    std::string error;
    ASSERT_TRUE(session.start("Boot", error));
    CountingDriver driver(1000);
    app::FixedPacer pacer;
    EXPECT_EQ(session.run(driver, pacer), app::GameSession::End::frame_limit);
    EXPECT_EQ(driver.frames, 30);
}

int g_process_value = 0;  // stands for a process-wide value of the game
const host::ProcessReset reset_value([] { g_process_value = 0; });

TEST_F(GameSessionTest, ASessionStartsAsAFreshProgramWould) {
    // Leaves a changed value and a journal entry behind; building the session must clear both,
    // before any start.
    g_process_value = 5;
    host::sound_journal().played.push_back("left over");
    config.seed = 7;
    app::GameSession session(config, store);
    EXPECT_EQ(g_process_value, 0);
    EXPECT_TRUE(host::sound_journal().played.empty());
    EXPECT_FLOAT_EQ(session.world().frame_time(), 1.f / 60.f);
    std::mt19937 seeded(7);
    // Compares the first draw, so it also fails if the session used up a random number while it
    // was built.
    EXPECT_EQ(session.world().random()(), seeded());
}

TEST_F(GameSessionTest, AMissingFirstSceneIsReported) {
    app::GameSession session(config, store);
    std::string error;
    EXPECT_FALSE(session.start("Nowhere", error));
    EXPECT_NE(error.find("\"Nowhere\""), std::string::npos) << error;
}

}  // namespace
