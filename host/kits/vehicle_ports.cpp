/*
 * Holds the one set of ports the vehicle kit shares and turns touch controls or the keyboard into
 * one DrivingInput.
 */
#include "host/kits/vehicle_ports.h"

#include <algorithm>

#include "host/core/world.h"
#include "host/input/input.h"

namespace host::vehicle {

Ports& ports() {
    // Built on first use, so it is ready even for code that runs during static initialization.
    static Ports instance;
    return instance;
}

DrivingInput read_driving() {
    DrivingInput in;
    const bool game = ports().read && ports().read(in);
    if (game && in.touch) return in;
    // Keyboard driving; getting in stays with the game's controls.
    Input& keys = host::input();
    DrivingInput out;
    out.driving = game && in.driving;
    out.jump = game && in.jump;
    // One axis is split into two pedals: 0.6 gives 0.6 and 0, -0.4 gives 0 and -0.4.
    out.accel_fwd = std::max(0.f, keys.axis(kThrottleAxis));
    out.accel_back = std::min(0.f, keys.axis(kThrottleAxis));
    out.steer = keys.axis(kSteerAxis);
    out.brake = keys.button(kHandbrakeButton);
    out.shift = keys.button(kShiftButton);
    return out;
}

}  // namespace host::vehicle
