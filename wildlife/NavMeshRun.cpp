/*
 * Flees by measuring the distance to the player each frame and, below 10 units, handing the agent
 * to the shared run-away step, which replaces the destination planned a frame earlier. One run is
 * also planned at start, whatever the distance. The corpse test stands in RunFrom as well as in
 * the frame check, because RunFrom is also reached from on_start and as a registered operation.
 */
#include "wildlife/NavMeshRun.h"

#include "host/core/log.h"
#include "host/core/math.h"
#include "host/core/reflect.h"
#include "host/navigation/nav_agent.h"
#include "wildlife/RunFrom.h"
#include "wildlife/corpse.h"

void NavMeshRun::on_start() {
    myNMagent = object().get<host::NavAgent>();
    RunFrom();
}

void NavMeshRun::on_frame() {
    if (!player || wildlife::is_corpse(object())) return;
    const float d = host::distance(player->transform().position(), transform().position());
    if (d < kNoticeBelow) {
        host::log("dis---under--18");
        if (d < kRunBelow) {
            host::log("dis---under--10");
            RunFrom();
        }
    }
}

void NavMeshRun::RunFrom() {
    if (wildlife::is_corpse(object())) return;
    startTransform = &object();
    // The namespace is needed: a bare RunFrom would find this member, not the free function.
    wildlife::RunFrom(*this, player.get(), myNMagent.get(), multiplyBy, nextTurnTime, true);
}

namespace {

const host::Reflect<NavMeshRun> reflect_nav_mesh_run =
    host::Reflect<NavMeshRun>("NavMeshRun")
        .field("player", &NavMeshRun::player)
        .required()
        .field("myNMagent", &NavMeshRun::myNMagent)
        .field("nextTurnTime", &NavMeshRun::nextTurnTime)
        .field("multiplyBy", &NavMeshRun::multiplyBy)
        .op("RunFrom", &NavMeshRun::RunFrom)
        .check([](const NavMeshRun& n, host::CheckReport& report) {
            if (!n.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: the animal runs with it");
            }
        });

}  // namespace
