#pragma once
// The run-away step shared by NearFlight and TimedFlight: play "Run", turn to
// face straight away from the player, look `multiplyBy` units ahead, and
// send the agent to the walkable point of the area "Default" nearest that
// spot (within 5 units). The agent keeps its own speed.

#include "host/core/math.h"

namespace host {
class Component;
class GameObject;
class NavAgent;
}  // namespace host

namespace wildlife {

// Search radius around the flight point for walkable ground, world units.
inline constexpr float kFlightSampleRadius = 5;
// Game time between two plans of TimedFlight, seconds.
inline constexpr float kReplanAfter = 5;

struct RunFromResult {
    host::Vec3 flight_point{0};  // before snapping to the walkable ground
    bool found = false;          // a walkable point was found and the agent sent there
};

// `next_turn_time` becomes the game time + 5. With `level` the animal keeps
// only its yaw afterwards. A player on the animal's own spot leaves its
// facing as it was; with no walkable ground near the flight point the agent
// keeps its destination.
RunFromResult FlightStep(host::Component& animal, const host::GameObject* player,
                         host::NavAgent* agent, float multiplyBy, float& next_turn_time,
                         bool level);

}  // namespace wildlife
