#pragma once
// The vehicle kit's seam with the game: the game's driving controls, read
// through functions the game installs once at program start. Without them
// (or while the game's controls are not in touch mode) the kit reads the
// host's keyboard input: the axes "Drive Throttle" and "Drive Steer" and the
// buttons "Drive Handbrake", "Drive Shift" and "Jump".

#include <functional>

#include "host/core/math.h"

namespace host {
class Component;
class GameObject;
}  // namespace host

namespace host::vehicle {

inline constexpr const char* kThrottleAxis = "Drive Throttle";
inline constexpr const char* kSteerAxis = "Drive Steer";
inline constexpr const char* kHandbrakeButton = "Drive Handbrake";
inline constexpr const char* kShiftButton = "Drive Shift";
inline constexpr const char* kJumpButton = "Jump";

struct DrivingInput {
    bool touch = false;    // the game's controls drive; false: the keyboard does
    float accel_fwd = 0;   // forward pedal, 0..1
    float accel_back = 0;  // reverse pedal, -1..0
    float steer = 0;       // steering target, -1..1
    bool brake = false;    // handbrake held
    bool shift = false;    // shift held
    bool driving = false;  // the character is (to be) in a vehicle
    bool jump = false;     // a jump is asked for
};

struct Ports {
    // The game's controls; false when the game has none right now.
    std::function<bool(DrivingInput& input)> read;
    // The kit took the jump request.
    std::function<void()> clear_jump;
    // The button that gets the character in; may give null.
    std::function<GameObject*()> get_in_button;
    // Walking input for the character on foot: x right, y forward, -1..1.
    std::function<Vec2()> read_walk;
    // Whether the character is (to be) at the wheel, whatever the control mode: a front end
    // maps its keys and pad onto the wheel then.
    std::function<bool()> at_the_wheel;
    // The component whose operations "VehicleSteer", "VehicleAccelForward" and
    // "VehicleAccelBack" take a front end's stick and pedals; may give null.
    std::function<Component*()> pedals;
};

Ports& ports();

// The game's controls if it has any, else the keyboard's.
DrivingInput read_driving();

// The ports' answers, false and null while the game has not installed them.
bool at_the_wheel();
Component* pedals();

}  // namespace host::vehicle
