/*
 * Looks up the NavAgent on its own object once at start, then passes it the target's current
 * position on each frame. If either reference is empty, the frame leaves the agent as it was.
 */
#include "play/Destination.h"

#include "host/core/reflect.h"
#include "host/navigation/nav_agent.h"

void Destination::on_start() { agent = object().get<host::NavAgent>(); }

void Destination::on_frame() {
    if (agent && destination) agent->set_destination(destination->transform().position());
}

namespace {

const host::Reflect<Destination> reflect_destination =
    host::Reflect<Destination>("Destination")
        .field("destination", &Destination::destination)
        .required()
        .check([](const Destination& d, host::CheckReport& report) {
            if (!d.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: it is the agent it steers");
            }
        });

}  // namespace
