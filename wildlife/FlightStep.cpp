/*
 * Plans one leg of a flight: it turns the animal, projects a point ahead, snaps that to walkable
 * ground and hands it to the agent. The caller gets the unsnapped point even when no ground is
 * found.
 */
#include "wildlife/FlightStep.h"

#include "host/animation/animation.h"
#include "host/core/object.h"
#include "host/core/world.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/navigation.h"

namespace wildlife {

RunFromResult FlightStep(host::Component& animal, const host::GameObject* player,
                         host::NavAgent* agent, float multiplyBy, float& next_turn_time,
                         bool level) {
    host::Transform& self = animal.transform();
    if (auto* clips = animal.object().get<host::ClipPlayer>()) clips->play("Run");

    if (player) {
        const host::Vec3 away = self.position() - player->transform().position();
        // A zero vector has no direction to face, hence the test on the squared length.
        if (glm::dot(away, away) > 1e-12f) self.set_rotation(host::look_rotation(away));
    }

    RunFromResult result;
    // With the player 4 units behind on z and multiplyBy 10, this lies 10 units further along z.
    result.flight_point = self.position() + self.forward() * multiplyBy;
    host::Navigation& nav = host::navigation();
    const auto found = nav.sample_position(result.flight_point, kFlightSampleRadius,
                                           host::area_bit(nav.area_from_name("Default")));
    next_turn_time = static_cast<float>(host::time().time + kReplanAfter);
    if (level) {
        const host::Vec3 euler = self.local_euler_angles();
        self.set_local_euler_angles({0, euler.y, 0});
    }
    if (found && agent) {
        agent->set_destination(*found);
        result.found = true;
    }
    return result;
}

}  // namespace wildlife
