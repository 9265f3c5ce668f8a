// Desktop and pad input reaches the game through its own controls, in the frame that follows.

#include "window/controls/controls.h"

#include <gtest/gtest.h>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/text.h"
#include "host/core/world.h"
#include "host/input/joystick.h"
#include "host/ui/ui.h"
#include "player/DrivingBridge.h"
#include "window/controls/pointer_press.h"

namespace {

using namespace frontend;

// Stands in for the game's operations behind the on-screen buttons, counting the calls.
struct Panel : host::Component {
    // The log keeps calls in the order they came in, since the tests compare the whole list and
    // not just its members.
    std::vector<std::string> calls;
    void Fire_Btn(bool v) { calls.push_back(v ? "fire on" : "fire off"); }
    void Select_NExt_Weap(bool v) { calls.push_back(v ? "next on" : "next off"); }
    void PauseAction() { calls.push_back("pause"); }
    void Resume() { calls.push_back("resume"); }
    void Clicked() { calls.push_back("click"); }
    // The value goes into the entry as text, so a press with 1.f and a release with 0.f read
    // "throttle 1" and "throttle 0".
    void VehicleAccelForward(float v) { calls.push_back("throttle " + host::text(v)); }
    void VehicleSteer(float v) { calls.push_back("steer " + host::text(v)); }
};
// Registered when the program starts, before any test runs. binding_to finds the type by this very
// string, so the two must change together.
const host::Reflect<Panel> reflect_panel =
    host::Reflect<Panel>("ControlsTestPanel")
        .op("Fire_Btn", &Panel::Fire_Btn)
        .op("Select_NExt_Weap", &Panel::Select_NExt_Weap)
        .op("PauseAction", &Panel::PauseAction)
        .op("Resume", &Panel::Resume)
        .op("Clicked", &Panel::Clicked)
        .op("VehicleAccelForward", &Panel::VehicleAccelForward)
        .op("VehicleSteer", &Panel::VehicleSteer);

// Makes what a button runs when pressed, released or clicked. The binding holds the panel's
// address, so the panel has to outlive it; `arg` stays empty for operations that take no value.
// The looked-up type is used unchecked, so it must be registered under that name.
host::Binding binding_to(Panel& panel, std::string_view op, host::Arg arg = {}) {
    host::Binding b;
    b.target = &panel;
    b.op = host::Registry::instance().find("ControlsTestPanel")->op(op);
    b.arg = std::move(arg);
    return b;
}

class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        // The flag is static and outlives each test's world, so one that drove and stopped early
        // would otherwise leave the next at the wheel.
        DrivingBridge::driving = false;
        // The builder runs when the scene is loaded and fills the fixture's pointers, which mean
        // nothing before that.
        world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
            host::GameObject& root = scene.create_object("Canvas");
            panel = &root.add<Panel>();
            fire = &scene.create_object("Fire", &root).add<host::Button>();
            fire->on_press = {binding_to(*panel, "Fire_Btn", true)};
            fire->on_release = {binding_to(*panel, "Fire_Btn", false)};
            // Fire has all three lists, so letting go over it logs two entries, "fire off" and
            // then "click".
            fire->on_click = {binding_to(*panel, "Clicked")};
            next = &scene.create_object("Next", &root).add<host::Button>();
            next->on_press = {binding_to(*panel, "Select_NExt_Weap", true)};
            next->on_release = {binding_to(*panel, "Select_NExt_Weap", false)};
            // Pause and Resume act on the click alone: nothing is logged while they are held, only
            // once they are let go.
            pause = &scene.create_object("Pause", &root).add<host::Button>();
            pause->on_click = {binding_to(*panel, "PauseAction")};
            resume = &scene.create_object("Resume", &root).add<host::Button>();
            resume->on_click = {binding_to(*panel, "Resume")};
            // A pedal passes its own value when pressed and 0 when let go. SteerLeft and
            // SteerRight share one operation and differ only in the sign.
            auto pedal_button = [&](const char* name, std::string_view op, float on) {
                host::Button& b = scene.create_object(name, &root).add<host::Button>();
                b.on_press = {binding_to(*panel, op, on)};
                b.on_release = {binding_to(*panel, op, 0.f)};
            };
            pedal_button("Accelerator", "VehicleAccelForward", 1.f);
            pedal_button("SteerLeft", "VehicleSteer", -1.f);
            pedal_button("SteerRight", "VehicleSteer", 1.f);
            pad = &scene.create_object("LookPad", &root).add<host::Joystick>();
            pad->horizontal_axis = "H1";
            pad->vertical_axis = "V1";
            return true;
        });
        // Fatal on failure, because every test goes on to use pointers that only a successful load
        // sets.
        ASSERT_TRUE(world.load_scene_now("GamePlay"));
        world.input().define_button("Forward");
        for (const char* a : {"H1", "V1", "Joystick Look X", "Joystick Look Y", "Horizontal",
                              "Vertical", "Xbox Dpad X", "Xbox Dpad Y"})
            world.input().define_axis(a);
        frame();  // the pointer is captured from here on
    }

    // One frame as the window runs it: events were handled, the controls feed, the world steps.
    void frame() {
        // Feeding comes before the step, so that events handled since the last frame are there
        // when the world runs this one.
        controls.before_frame(world);
        world.step();
    }
    // Hands over the log and leaves it empty, so each expectation covers only the calls since the
    // previous take.
    std::vector<std::string> take_calls() { return std::exchange(panel->calls, {}); }

    // Declared before the controls, so it is destroyed after them. The pointers below lead into
    // its scene and own nothing.
    host::World world;
    Controls controls;
    Panel* panel = nullptr;
    host::Button *fire = nullptr, *next = nullptr, *pause = nullptr, *resume = nullptr;
    host::Joystick* pad = nullptr;
};

TEST_F(ControlsTest, AKeyIsSeenInTheFrameThatFollowsIt) {
    controls.handle(KeyEvent{Key::w, true});
    frame();
    EXPECT_TRUE(world.input().button("Forward"));
    // Up goes down before W comes up, both within one frame: the move is held by either key, and
    // letting go of one must not end it.
    controls.handle(KeyEvent{Key::up, true});  // a second key with the same move
    controls.handle(KeyEvent{Key::w, false});
    frame();
    EXPECT_TRUE(world.input().button("Forward")) << "Up still holds it";
    controls.handle(KeyEvent{Key::up, false});
    frame();
    EXPECT_FALSE(world.input().button("Forward"));
}

TEST_F(ControlsTest, TheMouseFiresThroughTheFireButtonWhileItIsHeld) {
    ASSERT_TRUE(controls.pointer_captured());
    controls.handle(MouseButtonEvent{MouseButton::left, true});
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"fire on"}));
    frame();
    EXPECT_TRUE(take_calls().empty()) << "held, not pressed again";
    controls.handle(MouseButtonEvent{MouseButton::left, false});
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"fire off", "click"}));
}

TEST_F(ControlsTest, ATapIsDownForOneFrameSoTheGameSeesIt) {
    controls.handle(KeyEvent{Key::q, true});
    controls.handle(KeyEvent{Key::q, false});  // quicker than a frame
    // Only the feeding half of a frame: the press has to reach the button before the world steps.
    // The release, though already handled, waits for the next feed.
    controls.before_frame(world);
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"next on"}));
    world.step();
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"next off"}));
}

TEST_F(ControlsTest, EscPausesAndResumesAndLosingFocusPauses) {
    controls.handle(KeyEvent{Key::escape, true});
    frame();
    frame();  // the button's click comes with its release
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"pause"}));
    world.set_time_scale(0);  // what the game's pause does
    frame();
    EXPECT_FALSE(controls.pointer_captured()) << "a paused game frees the pointer";
    // No release of Esc was sent in between; a second press that is not marked as a repeat counts
    // by itself.
    controls.handle(KeyEvent{Key::escape, true});
    frame();
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"resume"}));
    // Set by hand, because the panel only logs "resume" and does not touch the world's clock.
    world.set_time_scale(1);
    controls.handle(FocusLost{});
    frame();
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"pause"}));
}

TEST_F(ControlsTest, UnknownKeysRepeatsAndAbsentButtonsDoNothing) {
    controls.handle(KeyEvent{Key::other, true});
    controls.handle(KeyEvent{Key::q, true, true});  // auto-repeat
    controls.handle(KeyEvent{Key::v, true});        // no view button on this screen
    controls.handle(KeyEvent{Key::e, true});        // nor a pick-up button
    // Two frames, so that a press fed by mistake would show its release and click as well.
    frame();
    frame();
    EXPECT_TRUE(take_calls().empty());
}

TEST_F(ControlsTest, TheMouseLooksThroughTheLookPadAndInvertFlipsIt) {
    controls.handle(MouseMotion{10, 4});
    frame();
    // One frame takes the whole of a move this small: 10 pixels across give 10 * kLookPerPixel.
    // The vertical sign turns over, so 4 pixels down give -4 * kLookPerPixel.
    EXPECT_FLOAT_EQ(host::Joystick::axis_raw("H1"), 10 * kLookPerPixel);
    EXPECT_FLOAT_EQ(host::Joystick::axis_raw("V1"), -4 * kLookPerPixel) << "down looks down";
    frame();
    EXPECT_EQ(host::Joystick::axis_raw("H1"), 0) << "no motion, no look";
    Settings inverted;
    inverted.invert_look = true;
    inverted.mouse_sensitivity = 2;
    controls.set_settings(inverted);
    controls.handle(MouseMotion{0, 4});
    frame();
    // 4 pixels at sensitivity 2 make 8, and the inverted look leaves the sign positive where it
    // was negative above.
    EXPECT_FLOAT_EQ(host::Joystick::axis_raw("V1"), 8 * kLookPerPixel);
}

TEST_F(ControlsTest, AClickBetweenTwoFramesFiresOnce) {
    // A touchpad's tap: pressed and let go before the next frame.
    controls.handle(MouseButtonEvent{MouseButton::left, true});
    controls.handle(MouseButtonEvent{MouseButton::left, false});
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"fire on"})) << "the frame sees it held";
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"fire off", "click"}));
    frame();
    EXPECT_TRUE(take_calls().empty()) << "once";
}

TEST_F(ControlsTest, AMouseFlickTurnsByAllItsPixelsHoweverTheFramesSplitIt) {
    // The look the game is fed over some frames, for mouse moves handed in per frame.
    auto fed = [&](const std::vector<float>& moves) {
        float total = 0;
        // Ten frames run on after the last move, so that look held back from a big one is still
        // fed and counted, and the next call starts with nothing left over.
        for (std::size_t i = 0; i < moves.size() + 10; ++i) {
            if (i < moves.size()) controls.handle(MouseMotion{moves[i], 0});
            frame();
            total += host::Joystick::axis_raw("H1");
        }
        return total;
    };
    const float at_once = fed({155});
    EXPECT_FLOAT_EQ(at_once, 155 * kLookPerPixel) << "nothing past the first frame's share is lost";
    // Five moves of 31 pixels make the same 155 as the single flick, so the totals must agree.
    EXPECT_FLOAT_EQ(fed({31, 31, 31, 31, 31}), at_once);
    // Guards against a feed that gives every move the same turn, which would pass the comparison
    // above.
    EXPECT_LT(fed({40}), at_once) << "a shorter move turns less";
}

TEST_F(ControlsTest, APadMovesLooksAndLetsGoWhenUnplugged) {
    controls.handle(PadAdded{3});
    controls.handle(PadAxisEvent{3, PadAxis::left_x, 0.5f});
    // The stick reports up as negative while the game's axis counts forward as positive, so -1 is
    // read as 1 below.
    controls.handle(PadAxisEvent{3, PadAxis::left_y, -1.f});  // pushed up
    controls.handle(PadAxisEvent{3, PadAxis::right_x, 0.75f});
    controls.handle(PadAxisEvent{3, PadAxis::right_trigger, 1.f});
    controls.handle(PadButtonEvent{3, PadButton::dpad_left, true});
    frame();
    host::Input& in = world.input();
    EXPECT_EQ(in.axis("Horizontal"), 0.5f);
    EXPECT_EQ(in.axis("Vertical"), 1.f);
    EXPECT_EQ(in.axis("Joystick Look X"), 0.75f);
    EXPECT_EQ(in.axis("Xbox Dpad X"), -1.f);
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"fire on"}));
    // No event lets go of the trigger or centres the stick; removing the pad has to release the
    // fire button it was holding.
    controls.handle(PadRemoved{3});
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"fire off", "click"}));
    EXPECT_TRUE(controls.pads().empty());
}

TEST_F(ControlsTest, AtTheWheelTheMovingKeysHoldThePedalsAndTheSteering) {
    DrivingBridge::driving = true;
    controls.handle(KeyEvent{Key::w, true});
    controls.handle(KeyEvent{Key::d, true});
    frame();
    EXPECT_FALSE(world.input().button("Forward")) << "not walking while driving";
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"throttle 1", "steer 1"}));
    // D comes up before A goes down, and the log keeps that order: steering returns to 0 and then
    // goes to -1. The other way round, the final 0 would undo the left turn.
    controls.handle(KeyEvent{Key::d, false});
    controls.handle(KeyEvent{Key::a, true});
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"steer 0", "steer -1"}));
    // Getting out with W still down: the key lets go of what it held, the pedal.
    DrivingBridge::driving = false;
    // What a key holds is settled when it goes down. W was pressed at the wheel, so its release
    // goes to the pedal although driving is now off.
    controls.handle(KeyEvent{Key::w, false});
    controls.handle(KeyEvent{Key::a, false});
    frame();
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"throttle 0", "steer 0"}));
}

// The window knows no game component: at the wheel it finds the game's driving controls through
// the vehicle kit's ports, and a pad's stick and triggers reach them as the touch pedals do.
TEST_F(ControlsTest, AtTheWheelAPadDrivesTheGamesDrivingControls) {
    // The bridge is reached through its static `manager`, which must point at this one before the
    // pad's values can arrive.
    DrivingBridge& bridge = world.scene().create_object("GameControl").add<DrivingBridge>();
    ASSERT_EQ(DrivingBridge::manager.get(), &bridge);
    DrivingBridge::driving = true;
    controls.handle(PadAdded{1});
    controls.handle(PadAxisEvent{1, PadAxis::left_x, -0.5f});
    controls.handle(PadAxisEvent{1, PadAxis::right_trigger, 0.75f});
    controls.handle(PadAxisEvent{1, PadAxis::left_trigger, 0.25f});
    frame();
    EXPECT_EQ(DrivingBridge::steerAmount, -0.5f);
    EXPECT_EQ(DrivingBridge::accelFwd, 0.75f);
    // The left trigger's 0.25 arrives negated, as reverse is a negative amount here, while the
    // right trigger keeps its sign.
    EXPECT_EQ(DrivingBridge::accelBack, -0.25f);
    EXPECT_TRUE(take_calls().empty()) << "the triggers are pedals at the wheel, not fire and zoom";
    EXPECT_TRUE(controls.pointer_captured()) << "driving keeps the pointer";
    controls.handle(PadRemoved{1});
    frame();
    // The steering and pedal amounts are static too, and SetUp puts back only `driving`.
    DrivingBridge::reset_statics();
}

TEST_F(ControlsTest, APressThatLeavesTheButtonDoesNotClick) {
    PointerPress finger;
    finger.down(Target{fire}, {0, 0});
    // An empty target stands for a finger over no control. The button is released at once, before
    // the finger lifts, and the later `up` adds neither a second release nor a click.
    finger.move(Target{}, {300, 0});
    finger.up(Target{});
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"fire on", "fire off"}));
    finger.down(Target{fire}, {0, 0});
    finger.up(Target{fire});
    EXPECT_EQ(take_calls(), (std::vector<std::string>{"fire on", "fire off", "click"}));
}

TEST_F(ControlsTest, AJoystickFollowsTheFingerAndSpringsBack) {
    PointerPress finger;
    // The target carries the pad's centre (100, 100) and its radius 50. A finger at x 125 is 25 to
    // the right, and 25 / 50 gives 0.5.
    finger.down(Target{pad, {100, 100}, 50}, {125, 100});
    EXPECT_EQ(pad->deflection(), host::Vec2(0.5f, 0));
    // The pad keeps following although the move names no target, since the press began on it. The
    // finger is 100 above the centre, twice the radius, and is held to 1; screen y grows
    // downwards, so up comes out positive.
    finger.move(Target{}, {100, 0});  // far past the top: full up
    EXPECT_EQ(pad->deflection(), host::Vec2(0, 1));
    finger.up(Target{});
    EXPECT_EQ(pad->deflection(), host::Vec2(0));
}

TEST(Bindings, TheHelpNamesEveryKeyOfTheIssue) {
    std::string all;
    // Joined with line ends, so each piece has to stand whole within one line, wherever that line
    // comes in the help.
    for (const std::string& line : help_lines()) all += line + "\n";
    for (const char* piece :
         {"W / Up: move forward (jeep: throttle)", "Q: next weapon", "E: pick up", "Shift: sprint",
          "Space: jump (jeep: handbrake)", "V: switch view", "F: get in or out",
          "C: jeep camera view", "Esc: pause", "F1: this help"})
        EXPECT_NE(all.find(piece), std::string::npos) << piece << "\n" << all;
}

}  // namespace
