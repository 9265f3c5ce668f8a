// The boot screen.
#include "frontend/BootScreen.h"

#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace {

TEST(BootScreen, BootsIntoHomeAfterThreeSecondsOfGameTimeWithoutInput) {
    support::Screen screen;
    screen.world.set_time_scale(0);  // as a paused play scene would leave it
    screen.prefs.set_int("cb_loading", 1);
    screen.prefs.save();  // so that only a flushed 0 reads 0 below
    host::Screen::set_sleep_timeout(30);
    screen.open("Boot", [](host::Scene& s) { s.create_object("Loader").add<BootScreen>(); });

    EXPECT_FLOAT_EQ(screen.world.time().time_scale, 1);
    EXPECT_EQ(screen.prefs.durable.get_int("cb_loading"), 0);

    screen.world.step();  // the start
    EXPECT_EQ(host::Screen::sleep_timeout(), host::Screen::kNeverSleep);

    screen.world.step_frames(191);  // 2.984 s after the start
    EXPECT_EQ(screen.scene(), "Boot");
    EXPECT_EQ(screen.prefs.get_int("cb_loading"), 0);

    screen.world.step();  // 3 s after the start
    EXPECT_EQ(screen.scene(), "Home");
    EXPECT_EQ(screen.prefs.durable.get_int("cb_loading"), 1);
}

TEST(BootScreen, APausedClockHoldsTheBootWait) {
    support::Screen screen;
    screen.open("Boot", [](host::Scene& s) { s.create_object("Loader").add<BootScreen>(); });
    screen.world.step();  // the start
    screen.run(2);
    screen.world.set_time_scale(0);
    screen.run(5);
    EXPECT_EQ(screen.scene(), "Boot");
    screen.world.set_time_scale(1);
    screen.run(0.984375);
    EXPECT_EQ(screen.scene(), "Boot");
    screen.world.step();
    EXPECT_EQ(screen.scene(), "Home");
}

}  // namespace
