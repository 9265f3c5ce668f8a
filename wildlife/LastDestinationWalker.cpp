/*
 * Picks one destination at start, sends the agent there and sets its walking speed. It has no
 * per-frame work, so a candidate activated later is not noticed.
 */
#include "wildlife/LastDestinationWalker.h"

#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/navigation/nav_agent.h"

void LastDestinationWalker::on_start() {
    for (const auto& candidate : Destination) {
        // No break here: each active candidate replaces the one before. With the first and second
        // of three active, the second wins; with none active, the scene's Current_Destination
        // stays.
        if (candidate && candidate->active_in_hierarchy()) Current_Destination = candidate;
    }
    Agent_ = object().get<host::NavAgent>();
    Anim = object().get<host::ClipPlayer>();
    if (!Agent_) return;
    if (Current_Destination) {
        Agent_->set_destination(Current_Destination->transform().position());
    } else {
        host::log("Agentcontroller on \"", object().name(),
                  "\": no destination is active and Current_Destination is empty; the agent "
                  "stays where it is");
    }
    // Set even when there was no destination, so the agent walks slowly if one is given later.
    Agent_->speed = kSpeed;
}

namespace {

const host::Reflect<LastDestinationWalker> reflect_agentcontroller =
    host::Reflect<LastDestinationWalker>("Agentcontroller")
        .field("Destination", &LastDestinationWalker::Destination)
        .field("Current_Destination", &LastDestinationWalker::Current_Destination)
        .required()
        .check([](const LastDestinationWalker& a, host::CheckReport& report) {
            if (!a.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: it is the agent it sends");
            }
        });

}  // namespace
