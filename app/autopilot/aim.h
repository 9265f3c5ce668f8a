#pragma once
// The arithmetic of aiming with the first-person controls: how far to turn toward a point, the
// look input that turns that far in one frame, the gamepad stick that gives such an input, and
// how high to hold a bow. Angles are degrees; y is up, z forward, x right.

#include <optional>

#include "host/core/math.h"

namespace app {

// Compass heading of a direction: 0 along +z, 90 along +x.
float heading(host::Vec3 direction);
// Angle above the horizontal plane: positive up.
float elevation(host::Vec3 direction);
// `degrees` brought into [-180, 180).
float wrap_degrees(float degrees);

struct AimError {
    float yaw = 0;    // turn right by this much (negative: left)
    float pitch = 0;  // look up by this much (negative: down)
};
AimError aim_error(host::Vec3 looking, host::Vec3 wanted);

// The kit turns `input × turn_speed` degrees per frame on each axis (x right, y up). The command
// that takes `gain` of the error away in one frame, each axis clamped to [-1, 1]. A gain below 1
// keeps the turn steady when the kit reads the input a frame late.
host::Vec2 look_command(const AimError& error, float turn_speed, float gain = 0.5f);

// The gamepad look stick that gives `look` after the touch controls' dead zone and look
// acceleration (quadratic in the deflection, times `frame_factor` = smoothed frame time × 60).
// A look beyond what a full tilt gives comes out as a full tilt in the same direction.
host::Vec2 gamepad_stick_for(host::Vec2 look, float deadzone, float frame_factor);

// The launch elevation that drops an arrow of `speed` under `gravity` onto a point `ahead`
// units away horizontally and `rise` units up; the flatter of the two arcs. None when the point
// is out of reach.
std::optional<float> arrow_elevation(float ahead, float rise, float speed, float gravity);

}  // namespace app
