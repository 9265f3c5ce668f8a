// The on-screen joystick's virtual axes, and the input set-up.
#include "host/input/joystick.h"

#include <gtest/gtest.h>

#include "host/core/input.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/input/input_setup.h"
#include "host/test_world.h"

namespace {

using host::Joystick;

// Two sticks let the tests tell values apart by axis name: the first keeps its default names, read
// below as "Horizontal" and "Vertical", and the second is renamed to H1 and V1.
class Joysticks : public WorldTest {
protected:
    void SetUp() override {
        load([](host::Scene& s) {
            s.create_object("MoveStick").add<Joystick>();
            auto& look = s.create_object("LookPad").add<Joystick>();
            look.horizontal_axis = "H1";
            look.vertical_axis = "V1";
        });
        stick = world.scene().find("MoveStick")->get<Joystick>();
        pad = world.scene().find("LookPad")->get<Joystick>();
    }
    Joystick* stick = nullptr;
    Joystick* pad = nullptr;
};

TEST_F(Joysticks, RawAxesFollowTheDeflectionAtOnceSmoothedOnesCatchUpOverTime) {
    stick->set({1, -0.5f});
    world.step();
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Vertical"), -0.5f);
    // 3 units per second at 60 frames per second.
    const std::pair<int, std::pair<float, float>> cases[] = {
        {0, {0.05f, -0.05f}}, {9, {0.5f, -0.5f}}, {10, {0.55f, -0.5f}}, {30, {1, -0.5f}}};
    // One frame has already run, so done starts at 1 and each case tops the total up to frames +
    // 1. A frame moves an axis by 3 / 60 = 0.05: after 11 frames the horizontal axis is at 0.55
    // while the vertical one has stopped at its target of -0.5, and after 31 the horizontal one is
    // held at 1.
    int done = 1;
    for (const auto& [frames, expected] : cases) {
        world.step_frames(frames + 1 - done);
        done = frames + 1;
        SCOPED_TRACE(done);
        EXPECT_NEAR(Joystick::axis("Horizontal"), expected.first, 1e-4f);
        EXPECT_NEAR(Joystick::axis("Vertical"), expected.second, 1e-4f);
    }
    // Release drops the raw value with no frame in between, but the smoothed one travels back at
    // the same rate: 1 - 0.05 = 0.95 after one frame.
    stick->release();
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Horizontal"), 0);
    EXPECT_FLOAT_EQ(Joystick::axis("Horizontal"), 1);  // until the next frame
    world.step();
    EXPECT_NEAR(Joystick::axis("Horizontal"), 0.95f, 1e-4f);
}

TEST_F(Joysticks, SmoothingRunsOnUnscaledTimeSoItWorksWhilePaused) {
    // Ten frames of 0.05 give 0.5; smoothing driven by scaled time would stay at 0 here.
    world.set_time_scale(0);
    stick->set({1, 0});
    world.step_frames(10);
    EXPECT_NEAR(Joystick::axis("Horizontal"), 0.5f, 1e-4f);
}

TEST_F(Joysticks, UnknownNamesAndHiddenSticksReadZero) {
    pad->set({0.3f, 0.4f});
    world.step();
    EXPECT_FLOAT_EQ(Joystick::axis_raw("H1"), 0.3f);
    EXPECT_FLOAT_EQ(Joystick::axis("Sideways"), 0);
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Sideways"), 0);
    pad->object().set_active(false);
    EXPECT_FLOAT_EQ(Joystick::axis_raw("H1"), 0);
    // Zero while inactive could just mean that hidden sticks are skipped. Showing the pad again
    // without a new set tells the two apart: the old 0.3 must not come back.
    pad->object().set_active(true);
    EXPECT_FLOAT_EQ(Joystick::axis_raw("H1"), 0);  // released while off screen
}

TEST_F(Joysticks, DeflectionIsClampedToTheStick) {
    // Each component is limited by itself; scaling the vector to unit length would give about
    // (0.55, -0.83) instead.
    stick->set({2, -3});
    EXPECT_EQ(stick->deflection(), host::Vec2(1, -1));
}

TEST_F(Joysticks, ScriptsDriveItThroughOperationsOrTheInputAxisOfTheSameName) {
    EXPECT_EQ(host::send_message(stick->object(), "set_horizontal", 0.7f), 1);
    EXPECT_EQ(host::send_message(stick->object(), "set_vertical", -0.2f), 1);
    world.step();
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Horizontal"), 0.7f);
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Vertical"), -0.2f);
    world.input().set_axis("Horizontal", -1);  // a script's `axis Horizontal -1`
    world.step();
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Horizontal"), -1);
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Vertical"), -0.2f);  // untouched by the feed
    // Nothing takes back the -1 fed to the input above, so this also shows that an old feed is not
    // applied again over a newer change made on the stick.
    stick->set_horizontal(0.25f);                            // the latest change wins
    world.step();
    EXPECT_FLOAT_EQ(Joystick::axis_raw("Horizontal"), 0.25f);
    EXPECT_EQ(host::send_message(stick->object(), "release"), 1);
    EXPECT_EQ(stick->deflection(), host::Vec2(0));
}

TEST(InputSetup, DefinesTheGamesButtonsAndAxesForScriptsToDrive) {
    host::World world;
    world.register_scene("S", [](host::Scene& s, std::string&) {
        s.create_object("Input").add<host::InputSetup>();
        return true;
    });
    ASSERT_TRUE(world.load_scene_now("S"));
    host::Input& in = world.input();
    for (const char* b : {"Left", "Right", "Forward", "Back", "Select Weapon 8"}) {
        EXPECT_TRUE(in.has_button(b)) << b;
    }
    for (const char* a : {"Joystick Look X", "Joystick Look Y", "Xbox Dpad X", "Xbox Dpad Y"}) {
        EXPECT_TRUE(in.has_axis(a)) << a;
    }
    in.set_button("Select Weapon 8", true);
    in.set_axis("Xbox Dpad X", 1);
    world.step();
    EXPECT_TRUE(in.button_down("Select Weapon 8"));
    EXPECT_FLOAT_EQ(in.axis("Xbox Dpad X"), 1);
    world.step();
    EXPECT_FALSE(in.button_down("Select Weapon 8"));
    EXPECT_TRUE(in.button("Select Weapon 8"));
}

TEST(Input, AButtonGoesDownAndUpOnlyOnTheFrameItsHeldStateChanges) {
    host::Input in;
    in.define_button("Fire");
    struct Frame {
        bool fed, held, down, up;
    };
    const Frame frames[] = {
        {false, false, false, false}, {true, true, true, false},    {true, true, false, false},
        {false, false, false, true},  {false, false, false, false},
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(n++);
        // Taken before feeding, so the check after set_button proves that the current state waits
        // for begin_frame. In the second row the button is fed true but must still read false at
        // that point.
        const bool held_before = in.button("Fire");
        in.set_button("Fire", f.fed);
        EXPECT_EQ(in.button("Fire"), held_before) << "feeding acts at the next frame";
        in.begin_frame();
        EXPECT_EQ(in.button("Fire"), f.held);
        EXPECT_EQ(in.button_down("Fire"), f.down);
        EXPECT_EQ(in.button_up("Fire"), f.up);
    }
    // The press is still pending when clear runs, so clear has to drop values that are fed but not
    // yet in effect; otherwise begin_frame would make the button held.
    in.set_button("Fire", true);
    in.set_axis("Dpad", 1);
    in.clear();
    in.begin_frame();
    EXPECT_FALSE(in.button("Fire"));
    EXPECT_FLOAT_EQ(in.axis("Dpad"), 0);
}

TEST(Input, AnUndefinedNameReadsReleasedOrZeroAndIsLoggedOnce) {
    host::Input in;
    host::LogCapture log;
    // Six reads over two passes leave two log lines: button and button_down share one notice for
    // their name, and the second pass adds none.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(in.button("Select Weapon 9"));
        EXPECT_FALSE(in.button_down("Select Weapon 9"));
        EXPECT_FLOAT_EQ(in.axis("Xbox Dpad Z"), 0);
    }
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "input: no button named \"Select Weapon 9\" is defined; it reads as released",
                  "input: no axis named \"Xbox Dpad Z\" is defined; it reads as released"}));
}

}  // namespace
