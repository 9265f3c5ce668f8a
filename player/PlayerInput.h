#pragma once
// The input state the first-person kit reads every frame, filled on a phone:
// movement from the on-screen joystick and four move buttons, looking from
// the joystick's look pad and a gamepad's look stick, the gamepad's D-pad as
// one-frame presses, and the action buttons through small operations the
// scene's buttons call. A flag set by a button stays as the button last set
// it; only fireHold is also cleared while the kit is missing or restarting.

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/ref.h"

namespace host::fps {
class Player;
}

class PlayerInput : public host::Component {
    host::Ref<host::fps::Player> player_;  // the kit's player on this object, found at start

public:
    bool fireHold = false;  // fire held (kit)
    bool firePress = false, reloadPress = false, fireModePress = false, jumpHold = false,
         jumpPress = false, crouchHold = false, proneHold = false;        // designer values
    bool sprintHold = false;                                              // sprint held (kit)
    bool zoomHold = false;                                                // aim / zoom held (kit)
    bool zoomPress = false, leanLeftHold = false, leanRightHold = false;  // designer values
    bool useHold = false, usePress = false, usePressUp = false;           // use / pick up (kit)
    bool toggleCameraHold = false, toggleCameraDown = false, grenadeHold = false,
         deadzonePress = false, meleePress = false, flashlightPress = false, holsterPress = false,
         dropPress = false, bulletTimePress = false, moveHold = false, movePress = false,
         throwHold = false, helpPress = false, menuPress = false,
         pausePress = false;       // designer values
    bool selectNextPress = false;  // switch to the next weapon (kit)
    bool selectPrevPress = false, selectGrenPress = false, selectWeap1Press = false,
         selectWeap2Press = false, selectWeap3Press = false, selectWeap4Press = false,
         selectWeap5Press = false, selectWeap6Press = false,
         selectWeap7Press = false;  // designer values
    bool selectWeap8Press = false;  // the frame "Select Weapon 8" went down (kit)
    bool selectWeap9Press = false, selectWeap0Press = false;  // designer values
    float mouseWheel = 0;                                     // designer value
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;  // buttons
    float moveXButton = 0, moveYButton = 0;  // -1, 0 or +1 from the move buttons
    float deadzone = 0.25f;                  // stick dead zone, 0..1 of full tilt

private:
    host::Vec2 moveInput{0}, lookInput{0};  // sticks after the dead zone, length 0..1

public:
    float moveX = 0, moveY = 0;  // movement (kit); buttons plus stick, -2..2
    float lookX = 0, lookY = 0;  // look (kit)
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false,
         xboxDpadDownHold = false;  // D-pad direction held
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false,
         xboxDpadDownPress = false;  // D-pad direction newly pushed (kit)

private:
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false,
         xbdpDstate = false;  // latches behind the press flags

public:
    void Fire_Btn(bool val) { fireHold = val; }
    void Zoom_Btn(bool val) { zoomHold = val; }
    void NextWeapon(bool val) { selectNextPress = val; }
    void PickUP_(bool val) { useHold = usePress = usePressUp = val; }
    void Sprint_(bool val) { sprintHold = val; }
    // Also sets the per-shot damage for the slot the switch goes to.
    void Select_NExt_Weap(bool val);
    // Look acceleration: quadratic in the deflection, keeping its sign,
    // scaled to a 60-frames-per-second step.
    float AccelerateInput(float input) const;

    // The stick rule: below the dead zone (0, 0); beyond it the unit vector
    // times the distance past the dead zone, rescaled to reach 1 at full tilt.
    static host::Vec2 ApplyDeadZone(host::Vec2 stick, float deadzone);

    host::Vec2 move_input() const { return moveInput; }
    host::Vec2 look_input() const { return lookInput; }

protected:
    void on_start() override;
    void on_frame() override;

private:
    void UpdateDpad();
};
