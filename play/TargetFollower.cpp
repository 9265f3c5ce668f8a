/*
 * Hands the target's current position to the object's own navigation agent on every frame. The
 * agent is looked up once at start, and a frame without an agent or a target does nothing, leaving
 * the last destination in place.
 */
#include "play/TargetFollower.h"

#include "host/core/reflect.h"
#include "host/navigation/nav_agent.h"

void TargetFollower::on_start() { agent = object().get<host::NavAgent>(); }

void TargetFollower::on_frame() {
    if (agent && destination) agent->set_destination(destination->transform().position());
}

namespace {

const host::Reflect<TargetFollower> reflect_destination =
    host::Reflect<TargetFollower>("Destination")
        .field("destination", &TargetFollower::destination)
        .required()
        .check([](const TargetFollower& d, host::CheckReport& report) {
            if (!d.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: it is the agent it steers");
            }
        });

}  // namespace
