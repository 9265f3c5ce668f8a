/*
 * Holds the single set of functions installed by the game and chooses between its controls and the
 * keyboard.
 */
#include "host/kits/vehicle_ports.h"

#include <algorithm>

#include "host/core/input.h"
#include "host/core/world.h"

namespace host::vehicle {

Ports& ports() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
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
    // One axis is split into two pedals: -0.5 gives forward 0 and reverse -0.5.
    out.accel_fwd = std::max(0.f, keys.axis(kThrottleAxis));
    out.accel_back = std::min(0.f, keys.axis(kThrottleAxis));
    out.steer = keys.axis(kSteerAxis);
    out.brake = keys.button(kHandbrakeButton);
    out.shift = keys.button(kShiftButton);
    return out;
}

bool at_the_wheel() { return ports().at_the_wheel && ports().at_the_wheel(); }

Component* pedals() { return ports().pedals ? ports().pedals() : nullptr; }

}  // namespace host::vehicle
