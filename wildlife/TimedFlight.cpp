/*
 * Plans one run at start and another whenever game time has passed nextTurnTime. The planning
 * itself is done by the shared wildlife::FlightStep, and a set corpse flag stops it.
 */
#include "wildlife/TimedFlight.h"

#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/navigation/nav_agent.h"
#include "wildlife/FlightStep.h"
#include "wildlife/corpse.h"

void TimedFlight::on_start() {
    // Must come before FlightStep, which passes this agent on.
    agent = object().get<host::NavAgent>();
    FlightStep();
    anim = object().get<host::ClipPlayer>();
}

void TimedFlight::on_frame() {
    if (corpse()) return;
    if (host::time().time > nextTurnTime) FlightStep();
}

void TimedFlight::FlightStep() {
    // Tested here as well as in on_frame, because the method is also exposed as an operation.
    if (corpse()) return;
    startTransform = &object();
    // Unqualified, the name would mean this member function, which takes no arguments.
    wildlife::FlightStep(*this, player.get(), agent.get(), multiplyBy, nextTurnTime, false);
}

namespace {

const host::Reflect<TimedFlight> reflect_move_ai =
    host::Reflect<TimedFlight>("MoveAi")
        .field("player", &TimedFlight::player)
        .required()
        .field("myNMagent", &TimedFlight::agent)
        .field("nextTurnTime", &TimedFlight::nextTurnTime)
        .field("multiplyBy", &TimedFlight::multiplyBy)
        .field("anim", &TimedFlight::anim)
        .op("RunFrom", &TimedFlight::FlightStep)
        .check([](const TimedFlight& m, host::CheckReport& report) {
            if (!m.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: the animal runs with it");
            }
        });

}  // namespace
