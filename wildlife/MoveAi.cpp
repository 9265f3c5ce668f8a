/*
 * Plans runs away from the player on a timer. on_start and on_frame both go through RunFrom, which
 * hands the agent and nextTurnTime to the shared wildlife::RunFrom.
 */
#include "wildlife/MoveAi.h"

#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/navigation/nav_agent.h"
#include "wildlife/RunFrom.h"
#include "wildlife/corpse.h"

void MoveAi::on_start() {
    myNMagent = object().get<host::NavAgent>();
    // The first run needs the agent, so it comes after the lookup.
    RunFrom();
    anim = object().get<host::ClipPlayer>();
}

void MoveAi::on_frame() {
    if (wildlife::is_corpse(object())) return;
    if (host::time().time > nextTurnTime) RunFrom();
}

void MoveAi::RunFrom() {
    // Tested here as well because RunFrom is also a registered operation and can be called without
    // going through on_frame.
    if (wildlife::is_corpse(object())) return;
    startTransform = &object();
    wildlife::RunFrom(*this, player.get(), myNMagent.get(), multiplyBy, nextTurnTime, false);
}

namespace {

const host::Reflect<MoveAi> reflect_move_ai =
    host::Reflect<MoveAi>("MoveAi")
        .field("player", &MoveAi::player)
        .required()
        .field("myNMagent", &MoveAi::myNMagent)
        .field("nextTurnTime", &MoveAi::nextTurnTime)
        .field("multiplyBy", &MoveAi::multiplyBy)
        .field("anim", &MoveAi::anim)
        .op("RunFrom", &MoveAi::RunFrom)
        .check([](const MoveAi& m, host::CheckReport& report) {
            if (!m.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: the animal runs with it");
            }
        });

}  // namespace
