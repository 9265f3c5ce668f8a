// The touch input state: dead zone, move buttons, look acceleration, D-pad
// presses, the action buttons and what the first-person kit reads from it.
#include "player/PlayerInput.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/input/input_setup.h"
#include "host/input/joystick.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "player/ShotDamage.h"
#include "support/play_world.h"

namespace {

// Feeds axes, buttons and touch calls into PlayerInput and reads the fields it fills in for the
// first-person kit. Axis and button input is taken up once per frame, so a test sets the input,
// calls frame and then looks, while the touch methods write their flags at once. The kit player on
// the same object decides whether a frame is processed in full: without it, or while it restarts,
// a frame just clears the fire flag. Weapon switching also writes the static shot damage, so the
// constructor resets that first.
class InputControlTest : public test_support::PlayWorld {
protected:
    InputControlTest() {
        ShotDamage::reset_statics();
        player = &make("FPS Player");
        kit = &player->add<host::fps::Player>();
        input = &player->add<PlayerInput>();
        auto& hud = make("Controls");
        hud.add<host::InputSetup>();
        move_stick = &make("MoveStick", &hud).add<host::Joystick>();
        move_stick->smoothing = 1000;  // follows at once unless a test says otherwise
        auto& pad = make("LookPad", &hud);
        pad.set_active(false);  // its axis names must be set before it enables
        look_pad = &pad.add<host::Joystick>();
        look_pad->horizontal_axis = "H1";
        look_pad->vertical_axis = "V1";
        pad.set_active(true);
        for (const char* a : {"Horizontal", "Vertical", "H1", "V1"}) world.input().define_axis(a);
        // The first step runs the components' start code, so the tests begin with a working input
        // state.
        world.step();
    }
    void frame() { world.step(); }

    host::GameObject* player;
    host::fps::Player* kit;
    PlayerInput* input;
    host::Joystick* move_stick;
    host::Joystick* look_pad;
};

TEST(InputControlDeadZone, RescalesBeyondTheDeadZoneAndNeverDividesByZero) {
    struct Case {
        host::Vec2 stick;
        float deadzone;
        host::Vec2 expect;
    };
    // Beyond the dead zone the length is rescaled: 0.625 with 0.25 gives (0.625 - 0.25) / 0.75 =
    // 0.5. The zone is measured on the whole vector, not per axis, which is why {0.6, 0.8}, of
    // length 1, comes back unchanged. A zone of 1 would make the divisor 0, and there, as at 1.5,
    // the result is zero.
    const Case cases[] = {
        {{0.2f, 0}, 0.25f, {0, 0}},      {{0, -0.2f}, 0.25f, {0, 0}},
        {{0.625f, 0}, 0.25f, {0.5f, 0}}, {{-0.625f, 0}, 0.25f, {-0.5f, 0}},
        {{1, 0}, 0.25f, {1, 0}},         {{0.6f, 0.8f}, 0.25f, {0.6f, 0.8f}},
        {{0.25f, 0}, 0.25f, {0, 0}},     {{0, 0}, 0, {0, 0}},
        {{0.5f, 0}, 0, {0.5f, 0}},       {{1, 0}, 1, {0, 0}},
        {{0, 0}, -0.5f, {0, 0}},         {{0.5f, 0}, 1.5f, {0, 0}},
    };
    for (const Case& c : cases) {
        const host::Vec2 out = PlayerInput::ApplyDeadZone(c.stick, c.deadzone);
        EXPECT_FALSE(std::isnan(out.x) || std::isnan(out.y));
        EXPECT_NEAR(out.x, c.expect.x, 1e-6f)
            << c.stick.x << "," << c.stick.y << " dz " << c.deadzone;
        EXPECT_NEAR(out.y, c.expect.y, 1e-6f)
            << c.stick.x << "," << c.stick.y << " dz " << c.deadzone;
    }
}

TEST_F(InputControlTest, TheMoveButtonsCancelEachOtherAndAddToTheStickUnclamped) {
    struct Case {
        bool left, right, forward, back;
        float stick_y;
        float move_x, move_y;
    };
    // Opposite buttons sum to 0, and the button's 1 is added to the stick's value without a limit,
    // so forward plus a full stick gives 2. The last row shows the stick's dead zone of 0.25:
    // 0.625 becomes 0.5.
    const Case cases[] = {
        {true, true, false, false, 0, 0, 0},           {true, false, false, false, 0, -1, 0},
        {false, true, false, false, 0, 1, 0},          {false, false, true, true, 0, 0, 0},
        {false, false, true, false, 1, 0, 2},          {false, false, false, true, 0, 0, -1},
        {false, false, false, false, 0.625f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        // Every row sets all four buttons, so nothing stays pressed from the row before.
        world.input().set_button("Left", c.left);
        world.input().set_button("Right", c.right);
        world.input().set_button("Forward", c.forward);
        world.input().set_button("Back", c.back);
        world.input().set_axis("Vertical", c.stick_y);
        frame();
        EXPECT_EQ(input->leftHold, c.left);
        EXPECT_EQ(input->forwardHold, c.forward);
        EXPECT_FLOAT_EQ(input->moveX, c.move_x);
        EXPECT_FLOAT_EQ(input->moveY, c.move_y);
    }
}

TEST_F(InputControlTest, TheMoveStickIsReadSmoothedAndTheLookPadRaw) {
    move_stick->smoothing = 3;
    world.input().set_axis("Horizontal", 1);
    world.input().set_axis("H1", 1);
    run_for(0.2);
    // The stick moves at 3 per second and stands at 0.6 after 0.2 seconds; the dead zone then
    // makes that about 0.467. One frame more or less would change the result by about 0.067, well
    // outside the tolerance. The look pad shows its full value at once.
    EXPECT_NEAR(input->moveX, (0.6f - 0.25f) / 0.75f, 0.02f);
    EXPECT_NEAR(input->lookX, 1, 1e-6f);
}

TEST_F(InputControlTest, LookAccelerationIsASignedSquareAtSixtyFramesPerSecond) {
    // The expected squares hold for this frame time, so it is checked first.
    EXPECT_FLOAT_EQ(world.time().smooth_delta, 1.f / 60);
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{0.5f, 0.25f}, Case{-0.5f, -0.25f}, Case{1, 1}, Case{0, 0}}) {
        EXPECT_NEAR(input->AccelerateInput(c.in), c.out, 1e-6f) << c.in;
    }
}

TEST_F(InputControlTest, LookIsTheRawPadPlusTheAcceleratedStick) {
    world.input().set_axis("H1", 0.3f);
    world.input().set_axis("Joystick Look X", 0.625f);  // 0.5 past the dead zone
    world.input().set_axis("V1", -0.1f);
    frame();
    // The pad's 0.3 enters as it is, and the stick's 0.625 becomes 0.5 after the dead zone and
    // 0.25 after squaring. The pad's -0.1 also gets through although it is smaller than 0.25, so
    // no dead zone applies to the pad.
    EXPECT_NEAR(input->lookX, 0.3f + 0.25f, 1e-6f);
    EXPECT_NEAR(input->lookY, -0.1f, 1e-6f);
    // look_input reports the stick after the dead zone but before the acceleration.
    EXPECT_NEAR(input->look_input().x, 0.5f, 1e-6f);
}

TEST_F(InputControlTest, ADpadPushIsAPressInItsFirstFrameOnly) {
    struct Frame {
        float x;
        bool right_hold, right_press;
    };
    // The press is true in the first pushed frame and false while the push lasts. Returning to the
    // centre arms it again, so the last frame counts as a new press.
    for (const Frame& f : {Frame{1, true, true}, Frame{1, true, false}, Frame{1, true, false},
                           Frame{0, false, false}, Frame{1, true, true}}) {
        world.input().set_axis("Xbox Dpad X", f.x);
        frame();
        EXPECT_EQ(input->xboxDpadRightHold, f.right_hold);
        EXPECT_EQ(input->xboxDpadRightPress, f.right_press);
    }
}

TEST_F(InputControlTest, PushingTheOppositeWayKeepsTheFirstPressUntilCentred) {
    struct Frame {
        float x;
        bool left_hold, left_press, right_hold, right_press;
    };
    // Hold follows the axis at once, but a press flag is cleared by holding the same direction for
    // another frame or by centring. A direct jump from left to right does neither for the left
    // press, so both press flags are true together in the second and third frames. Code that reads
    // them must cope with that.
    const Frame frames[] = {
        {-1, true, true, false, false},
        {1, false, true, true, true},
        {-1, true, true, false, true},
        {0, false, false, false, false},
    };
    for (const Frame& f : frames) {
        world.input().set_axis("Xbox Dpad X", f.x);
        frame();
        EXPECT_EQ(input->xboxDpadLeftHold, f.left_hold) << f.x;
        EXPECT_EQ(input->xboxDpadLeftPress, f.left_press) << f.x;
        EXPECT_EQ(input->xboxDpadRightHold, f.right_hold) << f.x;
        EXPECT_EQ(input->xboxDpadRightPress, f.right_press) << f.x;
    }
}

TEST_F(InputControlTest, TheVerticalDpadUsesUpAboveZeroAndDownBelow) {
    world.input().set_axis("Xbox Dpad Y", 1);
    frame();
    EXPECT_TRUE(input->xboxDpadUpPress);
    EXPECT_FALSE(input->xboxDpadDownHold);
    world.input().set_axis("Xbox Dpad Y", -1);
    frame();
    EXPECT_TRUE(input->xboxDpadDownHold);
    EXPECT_TRUE(input->xboxDpadDownPress);
    EXPECT_FALSE(input->xboxDpadUpHold);
    frame();
    EXPECT_FALSE(input->xboxDpadDownPress);
}

TEST_F(InputControlTest, SelectWeaponEightIsTrueInTheFrameTheButtonGoesDown) {
    world.input().set_button("Select Weapon 8", true);
    frame();
    EXPECT_TRUE(input->selectWeap8Press);
    // The button is still down in this second frame; it is the change that counts as a press.
    frame();
    EXPECT_FALSE(input->selectWeap8Press);
}

TEST_F(InputControlTest, ButtonFlagsStayUntilTheButtonCallsAgain) {
    input->PickUP_(true);
    input->Zoom_Btn(true);
    input->Sprint_(true);
    // These flags are written by the calls alone and the frame update leaves them be. Even the
    // press flags therefore stay true for several frames, unlike the D-pad presses, until a call
    // with false.
    input->NextWeapon(true);
    world.step_frames(3);
    EXPECT_TRUE(input->useHold && input->usePress && input->usePressUp);
    EXPECT_TRUE(input->zoomHold && input->sprintHold && input->selectNextPress);
    input->PickUP_(false);
    EXPECT_FALSE(input->useHold || input->usePress || input->usePressUp);
}

TEST_F(InputControlTest, WhileTheKitRestartsOnlyFireIsClearedEachFrame) {
    world.input().set_axis("Horizontal", 1);
    frame();
    EXPECT_FLOAT_EQ(input->moveX, 1);
    // Dying puts the kit into its restart, during which the input is no longer read. The stick's
    // return to 0 is therefore missed, and moveX keeps the 1 from the frame before.
    kit->Die();
    world.input().set_axis("Horizontal", 0);
    input->Fire_Btn(true);
    frame();
    EXPECT_FALSE(input->fireHold);
    EXPECT_FLOAT_EQ(input->moveX, 1) << "movement keeps its last value";
}

TEST_F(InputControlTest, WithoutAKitPlayerTheFrameOnlyClearsFire) {
    auto& lone = make("Lone").add<PlayerInput>();
    world.step();
    world.input().set_button("Left", true);
    lone.Fire_Btn(true);
    frame();
    EXPECT_FALSE(lone.fireHold);
    // The button is down, yet leftHold stays false, because the frame ends before the buttons are
    // read.
    EXPECT_FALSE(lone.leftHold);
}

TEST_F(InputControlTest, TheKitMovesTurnsAndFiresFromTheseFields) {
    auto& weapons_object = make("Weapons", player);
    auto& manager = weapons_object.add<host::fps::WeaponManager>();
    auto& gun = make("Pistol", &weapons_object).add<host::fps::Weapon>();
    gun.slot = 2;
    manager.starting_slot = 2;
    // The step lets the manager take up slot 2 before the fire flag is set.
    world.step();
    const host::Vec3 start = player->transform().position();
    world.input().set_axis("Vertical", 1);
    input->Fire_Btn(true);
    world.step_frames(2);
    EXPECT_GT(player->transform().position().z, start.z);
    // Two frames pass with the fire flag up, and still there is just one shot.
    EXPECT_EQ(manager.shots_fired(), 1) << "a semi-automatic weapon fires once per press";
    world.input().set_axis("H1", 1);
    world.step_frames(2);
    EXPECT_GT(player->transform().forward().x, 0) << "turned right";
}

TEST_F(InputControlTest, TheWeaponSwitchSetsTheDamageOfTheSlotItReachesOnThePressOnly) {
    auto& weapons_object = make("Weapons", player);
    auto& manager = weapons_object.add<host::fps::WeaponManager>();
    for (int slot : {1, 6, 7, 9}) {
        auto& w = make("Weapon", &weapons_object).add<host::fps::Weapon>();
        w.slot = slot;
        // Slot 7 exists but is not carried, and there is no slot 8 at all, so the next weapon
        // after 6 is 9.
        w.carried = slot != 7;
    }
    manager.starting_slot = 6;
    world.step();
    ASSERT_EQ(kit->current_weapon_slot(), 6);

    input->Select_NExt_Weap(true);
    // The damage is set inside the call, before the kit changes weapon in the next frame. The slot
    // worked out here must therefore be the one the kit will choose, which the check after the
    // frame confirms.
    EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, 90) << "slot 7 is not carried";
    frame();
    ASSERT_EQ(kit->current_weapon_slot(), 9);
    input->Select_NExt_Weap(false);
    EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, 90) << "the release leaves it";
    EXPECT_FALSE(input->selectNextPress);
    // This frame runs with the flag down, so the kit can tell the second press from the first.
    frame();

    input->Select_NExt_Weap(true);
    EXPECT_FLOAT_EQ(ShotDamage::Health_Decrease_Value, 80) << "past the last, the knife";
    frame();
    EXPECT_EQ(kit->current_weapon_slot(), 1);
}

}  // namespace
