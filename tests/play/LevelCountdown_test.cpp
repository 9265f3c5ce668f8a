// The level countdown: budget by level, the display, pause, and time-up.
#include "play/LevelCountdown.h"

#include <gtest/gtest.h>

#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "play/PlayController.h"

namespace {

// A countdown on its text object, and a bare play controller whose result
// panel shows the time-up message.
class Countdown {
public:
    // A power of two, so adding up frames has no rounding error and 64 frames make exactly one
    // second. The one-frame-early checks depend on that.
    static constexpr float kFrame = 1.f / 64;

    explicit Countdown(int level) : world(host::WorldConfig{kFrame, 0.02f, 1}) {
        // The play events are global and outlive a world, so they are reset here and again in the
        // destructor to keep one test's ending out of the next.
        play_events::reset();
        world.set_prefs(&prefs);
        prefs.set_int("Level", level);
        // A leftover time-up outcome, there so that the test of starting can see it cleared.
        prefs.set_string("LevelEnd", "GameOver");
        prefs.set_int("timeUp", 1);
        world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
            host::GameObject& manager = scene.create_object("LevelManager");
            controller = &manager.add<PlayController>();
            host::GameObject& fail = scene.create_object("FailDialogue");
            fail.set_active(false);
            // The order of these children matters: the controller writes its message to the text
            // on child 2, so two others must come before Result.
            scene.create_object("Background", &fail);
            scene.create_object("Missed", &fail);
            result = &scene.create_object("Result", &fail).add<host::Text>();
            controller->FailDialogue = &fail;
            host::GameObject& display = scene.create_object("Countdown");
            text = &display.add<host::Text>();
            timer = &display.add<LevelCountdown>();
            timer->game_contr = controller;
            return true;
        });
        world.register_scene("LevelComplet", [](host::Scene&, std::string&) { return true; });
        world.load_scene_now("GamePlay");
    }
    ~Countdown() { play_events::reset(); }

    void run_seconds(double seconds) {
        // Rounds to whole frames: 1 s less one frame is 63 frames, one short of a tick.
        world.step_frames(static_cast<int>(std::lround(seconds / kFrame)));
    }

    host::World world;
    host::MemoryPrefs prefs;
    PlayController* controller = nullptr;
    host::Text* result = nullptr;
    host::Text* text = nullptr;
    LevelCountdown* timer = nullptr;
};

// The first frame already takes one second off: 5 minutes for levels 1 to 3, 8 for 4 to 6 and 10
// for 7 to 20. Other levels have a budget of zero and go straight to -1 : 59.
TEST(Countdown, TheFirstFrameShowsTheBudgetMinusOneSecond) {
    struct Case {
        int level;
        const char* first;
    };
    const Case cases[] = {{1, "4 : 59"}, {3, "4 : 59"},  {4, "7 : 59"},  {6, "7 : 59"},
                          {7, "9 : 59"}, {20, "9 : 59"}, {0, "-1 : 59"}, {21, "-1 : 59"}};
    for (const Case& c : cases) {
        Countdown countdown(c.level);
        countdown.world.step();
        EXPECT_EQ(countdown.text->text, c.first) << c.level;
    }
}

// The time scale is 0 before the first frame, as after leaving a paused game, and starting must
// still run and set it back to 1.
TEST(Countdown, StartingClearsTheLastOutcomeAndRestoresTheTimeScale) {
    Countdown countdown(3);
    countdown.world.set_time_scale(0);
    countdown.world.step();
    EXPECT_EQ(countdown.prefs.get_string("LevelEnd"), "");
    EXPECT_EQ(countdown.prefs.get_int("timeUp"), 0);
    EXPECT_EQ(countdown.world.time().time_scale, 1);
}

// One tick and then 53 more take 54 s off 4 : 59, leaving 4 minutes 5 seconds. Seconds have no
// leading zero, so this shows as "4 : 5".
TEST(Countdown, SecondsTickOncePerSecondOfScaledTimeAndAPauseAddsNothing) {
    Countdown countdown(1);
    countdown.world.step();
    countdown.run_seconds(1 - Countdown::kFrame);
    EXPECT_EQ(countdown.text->text, "4 : 59");
    countdown.run_seconds(Countdown::kFrame);
    EXPECT_EQ(countdown.text->text, "4 : 58");

    countdown.world.set_time_scale(0);
    countdown.run_seconds(100);
    EXPECT_EQ(countdown.text->text, "4 : 58");
    countdown.world.set_time_scale(1);
    countdown.run_seconds(53);
    EXPECT_EQ(countdown.text->text, "4 : 5");
}

TEST(Countdown, TimeUpComesInTheFrameThatFirstShowsZeroAndRepeatsWhileItShows) {
    Countdown countdown(2);
    countdown.world.step();
    // 4 : 59 at the first frame; 0 : 0 after 299 more ticks of one second.
    countdown.run_seconds(299 - Countdown::kFrame);
    EXPECT_EQ(countdown.text->text, "0 : 1");
    EXPECT_EQ(countdown.prefs.get_int("timeUp"), 0);
    EXPECT_FALSE(play_events::Level_End);

    countdown.world.step();
    EXPECT_EQ(countdown.text->text, "0 : 0");
    EXPECT_EQ(countdown.prefs.get_string("LevelEnd"), "GameOver");
    EXPECT_EQ(countdown.prefs.get_int("timeUp"), 1);
    EXPECT_TRUE(play_events::Level_End);
    EXPECT_EQ(countdown.result->text, "Time's Up");

    // No latch: every frame at 0 : 0 calls TimesUp again, each with its own delay.
    const std::size_t delays = countdown.world.scheduler().pending();
    // Cleared by hand so that the next frame's own write can be seen.
    countdown.prefs.set_int("timeUp", 0);
    countdown.world.step();
    EXPECT_EQ(countdown.prefs.get_int("timeUp"), 1);
    EXPECT_EQ(countdown.world.scheduler().pending(), delays + 1);
}

// Time-up needs the display to reach 0 : 0, which a countdown starting below it never does. From
// -1 : 59, 59 ticks lead to -1 : 0, the 60th to -2 : 59 and the 61st to -2 : 58.
TEST(Countdown, ALevelWithoutABudgetRunsIntoNegativeMinutesAndNeverEnds) {
    Countdown countdown(0);
    countdown.world.step();
    countdown.run_seconds(61);
    EXPECT_EQ(countdown.text->text, "-2 : 58");
    EXPECT_EQ(countdown.prefs.get_int("timeUp"), 0);
    EXPECT_FALSE(play_events::Level_End);
}

// The 10 s spent hidden add nothing. No part of a second had passed before hiding, so a full 64
// frames are needed after showing it again.
TEST(Countdown, HidingItStopsIt) {
    Countdown countdown(1);
    countdown.world.step();
    countdown.timer->object().set_active(false);
    countdown.run_seconds(10);
    countdown.timer->object().set_active(true);
    countdown.run_seconds(1 - Countdown::kFrame);
    EXPECT_EQ(countdown.text->text, "4 : 59");
    countdown.world.step();
    EXPECT_EQ(countdown.text->text, "4 : 58");
}

}  // namespace
