/*
 * Gathers one frame of player input into plain fields and hands them to the first-person kit on
 * request. on_frame polls the buttons, sticks and D-pad, while scene buttons write their flags
 * directly through the small operations whenever they are pressed. The kit then pulls the result
 * through read_input, which is installed as a port when the program loads. The player found in
 * on_start gates the polling and gives access to the weapon manager for the damage update on a
 * weapon switch.
 */
#include "player/PlayerInput.h"

#include <cmath>

#include "host/core/input.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/input/joystick.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon_manager.h"

namespace {

// One D-pad axis: `positive` for a reading above 0, `negative` below it.
struct DpadDirection {
    // These are references to the component's own flags, so writing through a temporary
    // DpadDirection changes the PlayerInput fields directly.
    bool& hold;
    bool& press;
    bool& latch;
};

// A pushed direction: a press only in the first frame of the push.
void push(DpadDirection direction) {
    direction.hold = true;
    // The press must be taken from the latch before the latch is set, or it would never be true.
    // Held for three frames, a direction gives press true, false, false while hold stays true.
    direction.press = !direction.latch;
    direction.latch = true;
}

void dpad_axis(float reading, DpadDirection positive, DpadDirection negative) {
    if (reading > 0) {
        // Dropping the opposite latch here means that a direct swing from one side to the other,
        // with no centred frame between, still counts as a new push when the D-pad swings back.
        negative.hold = false;
        negative.latch = false;
        push(positive);
        return;
    }
    positive.hold = false;
    if (reading < 0) {
        positive.latch = false;
        push(negative);
        return;
    }
    // A centred reading ends the push on both sides; with the latches cleared, the next push in
    // either direction is a new press.
    negative.hold = false;
    negative.press = false;
    positive.press = false;
    negative.latch = false;
    positive.latch = false;
}

}  // namespace

void PlayerInput::on_start() { player_ = object().get<host::fps::Player>(); }

host::Vec2 PlayerInput::ApplyDeadZone(host::Vec2 stick, float deadzone) {
    const float length = glm::length(stick);
    // A stick at rest, or a dead zone covering the whole travel, gives no
    // input rather than a division by zero.
    if (length == 0 || deadzone >= 1 || length < deadzone) return host::Vec2{0};
    // The direction is kept and the length rescaled, so the output starts from 0 at the edge of
    // the dead zone instead of jumping. With a dead zone of 0.25, a stick at (0.6, 0) becomes 0.35
    // / 0.75, about (0.47, 0).
    return (stick / length) * ((length - deadzone) / (1 - deadzone));
}

float PlayerInput::AccelerateInput(float input) const {
    // The factors 0.25 and 4 cancel, leaving the input times its magnitude, times the frame time,
    // times 60. At 1/60 second an input of 0.5 gives 0.25 and -0.5 gives -0.25; at 1/30 second the
    // step doubles, so the turn per second stays the same.
    return input * 0.25f * (std::fabs(input) * 4) * host::time().smooth_delta * 60;
}

void PlayerInput::on_frame() {
    host::fps::Player* player = player_.get();
    if (!player || player->restarting()) {
        fireHold = false;
        return;
    }
    host::Input& in = host::input();
    leftHold = in.button("Left");
    rightHold = in.button("Right");
    forwardHold = in.button("Forward");
    backHold = in.button("Back");

    // Opposite buttons held together cancel to 0 rather than favouring one side.
    moveXButton = leftHold && !rightHold ? -1.f : rightHold && !leftHold ? 1.f : 0.f;
    moveYButton = forwardHold && !backHold ? 1.f : backHold && !forwardHold ? -1.f : 0.f;

    moveInput = ApplyDeadZone(
        {host::Joystick::axis("Horizontal"), host::Joystick::axis("Vertical")}, deadzone);
    lookInput = ApplyDeadZone({in.axis("Joystick Look X"), in.axis("Joystick Look Y")}, deadzone);

    moveX = moveXButton + moveInput.x;
    moveY = moveYButton + moveInput.y;
    // The look pad's value is added as it is, with neither dead zone nor acceleration; the
    // gamepad's look stick goes through both.
    lookX = host::Joystick::axis_raw("H1") + AccelerateInput(lookInput.x);
    lookY = host::Joystick::axis_raw("V1") + AccelerateInput(lookInput.y);

    UpdateDpad();
    selectWeap8Press = in.button_down("Select Weapon 8");
}

void PlayerInput::UpdateDpad() {
    host::Input& in = host::input();
    dpad_axis(in.axis("Xbox Dpad X"), {xboxDpadRightHold, xboxDpadRightPress, xbdpRstate},
              {xboxDpadLeftHold, xboxDpadLeftPress, xbdpLstate});
    dpad_axis(in.axis("Xbox Dpad Y"), {xboxDpadUpHold, xboxDpadUpPress, xbdpUstate},
              {xboxDpadDownHold, xboxDpadDownPress, xbdpDstate});
}

void PlayerInput::Select_NExt_Weap(bool val) {
    // Stored for press and release alike, so the flag falls again on release. NextWeapon sets the
    // same flag but leaves the damage alone.
    selectNextPress = val;
    // Only the press sets the damage, for the slot the kit's switch on this
    // press reaches. The kit carries only some slots (the knife and the chosen
    // weapon), so "current + 1" would often name a weapon not in hand.
    if (!val) return;
    host::fps::Player* player = player_.get();
    if (!player) return;
    if (host::fps::WeaponManager* weapons = player->weapons()) {
        // A next slot of 0 counts as nowhere to switch to, so the damage stays as it was.
        if (const int slot = weapons->next_slot()) weapons->set_slot(slot);
    }
}

namespace {

// The kit reads this component of its player's object as its input.
bool read_input(const host::fps::Player& player, host::fps::InputState& out) {
    // The component is looked up on the player's own object; without it the function returns false
    // and leaves `out` untouched.
    const PlayerInput* in = player.object().get<PlayerInput>();
    if (!in) return false;
    out.fire_hold = in->fireHold;
    out.reload_press = in->reloadPress;
    out.sprint_hold = in->sprintHold;
    out.zoom_hold = in->zoomHold;
    out.use_hold = in->useHold;
    out.use_press = in->usePress;
    out.use_press_up = in->usePressUp;
    out.select_next_press = in->selectNextPress;
    out.select_previous_press = in->selectPrevPress;
    // Slot 0 comes first so that the position in the list equals the slot number.
    out.select_slot_press = {in->selectWeap0Press, in->selectWeap1Press, in->selectWeap2Press,
                             in->selectWeap3Press, in->selectWeap4Press, in->selectWeap5Press,
                             in->selectWeap6Press, in->selectWeap7Press, in->selectWeap8Press,
                             in->selectWeap9Press};
    out.move = {in->moveX, in->moveY};
    out.look = {in->lookX, in->lookY};
    out.dpad_left_press = in->xboxDpadLeftPress;
    out.dpad_right_press = in->xboxDpadRightPress;
    out.dpad_up_press = in->xboxDpadUpPress;
    out.dpad_down_press = in->xboxDpadDownPress;
    return true;
}

// The constant exists for its initialiser, which fills the kit's ports during static
// initialisation.
const bool port_installed = [] {
    host::fps::ports().read_input = &read_input;
    host::fps::ports().look_dead_zone = [](const host::Scene& scene) -> std::optional<float> {
        const PlayerInput* control = scene.find_first<PlayerInput>();
        // A scene without the component gives an empty optional, which differs from a dead zone of
        // 0.
        return control ? std::optional<float>(control->deadzone) : std::nullopt;
    };
    return true;
}();

using IC = PlayerInput;
// Registration goes by these strings, so a member can be renamed while its string stays. The
// player reference, the filtered sticks and the D-pad latches are not registered; they are working
// state filled at run time.
const host::Reflect<IC> reflect_input_control =
    host::Reflect<IC>("InputControl")
        .field("fireHold", &IC::fireHold)
        .field("firePress", &IC::firePress)
        .field("reloadPress", &IC::reloadPress)
        .field("fireModePress", &IC::fireModePress)
        .field("jumpHold", &IC::jumpHold)
        .field("jumpPress", &IC::jumpPress)
        .field("crouchHold", &IC::crouchHold)
        .field("proneHold", &IC::proneHold)
        .field("sprintHold", &IC::sprintHold)
        .field("zoomHold", &IC::zoomHold)
        .field("zoomPress", &IC::zoomPress)
        .field("leanLeftHold", &IC::leanLeftHold)
        .field("leanRightHold", &IC::leanRightHold)
        .field("useHold", &IC::useHold)
        .field("usePress", &IC::usePress)
        .field("usePressUp", &IC::usePressUp)
        .field("toggleCameraHold", &IC::toggleCameraHold)
        .field("toggleCameraDown", &IC::toggleCameraDown)
        .field("grenadeHold", &IC::grenadeHold)
        .field("deadzonePress", &IC::deadzonePress)
        .field("meleePress", &IC::meleePress)
        .field("flashlightPress", &IC::flashlightPress)
        .field("holsterPress", &IC::holsterPress)
        .field("dropPress", &IC::dropPress)
        .field("bulletTimePress", &IC::bulletTimePress)
        .field("moveHold", &IC::moveHold)
        .field("movePress", &IC::movePress)
        .field("throwHold", &IC::throwHold)
        .field("helpPress", &IC::helpPress)
        .field("menuPress", &IC::menuPress)
        .field("pausePress", &IC::pausePress)
        .field("selectNextPress", &IC::selectNextPress)
        .field("selectPrevPress", &IC::selectPrevPress)
        .field("selectGrenPress", &IC::selectGrenPress)
        .field("selectWeap1Press", &IC::selectWeap1Press)
        .field("selectWeap2Press", &IC::selectWeap2Press)
        .field("selectWeap3Press", &IC::selectWeap3Press)
        .field("selectWeap4Press", &IC::selectWeap4Press)
        .field("selectWeap5Press", &IC::selectWeap5Press)
        .field("selectWeap6Press", &IC::selectWeap6Press)
        .field("selectWeap7Press", &IC::selectWeap7Press)
        .field("selectWeap8Press", &IC::selectWeap8Press)
        .field("selectWeap9Press", &IC::selectWeap9Press)
        .field("selectWeap0Press", &IC::selectWeap0Press)
        .field("mouseWheel", &IC::mouseWheel)
        .field("leftHold", &IC::leftHold)
        .field("rightHold", &IC::rightHold)
        .field("forwardHold", &IC::forwardHold)
        .field("backHold", &IC::backHold)
        .field("moveXButton", &IC::moveXButton)
        .field("moveYButton", &IC::moveYButton)
        .field("deadzone", &IC::deadzone)
        .field("moveX", &IC::moveX)
        .field("moveY", &IC::moveY)
        .field("lookX", &IC::lookX)
        .field("lookY", &IC::lookY)
        .field("xboxDpadLeftHold", &IC::xboxDpadLeftHold)
        .field("xboxDpadRightHold", &IC::xboxDpadRightHold)
        .field("xboxDpadUpHold", &IC::xboxDpadUpHold)
        .field("xboxDpadDownHold", &IC::xboxDpadDownHold)
        .field("xboxDpadLeftPress", &IC::xboxDpadLeftPress)
        .field("xboxDpadRightPress", &IC::xboxDpadRightPress)
        .field("xboxDpadUpPress", &IC::xboxDpadUpPress)
        .field("xboxDpadDownPress", &IC::xboxDpadDownPress)
        .op("Fire_Btn", &IC::Fire_Btn)
        .op("Zoom_Btn", &IC::Zoom_Btn)
        .op("NextWeapon", &IC::NextWeapon)
        .op("PickUP_", &IC::PickUP_)
        .op("Sprint_", &IC::Sprint_)
        .op("Select_NExt_Weap", &IC::Select_NExt_Weap);

}  // namespace
