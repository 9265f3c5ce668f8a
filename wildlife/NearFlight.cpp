/*
 * Compares the distance to the player each frame and, when it is short enough, has the shared
 * flight step plan a new run. One run is also planned at start, whatever the distance.
 */
#include "wildlife/NearFlight.h"

#include "host/core/log.h"
#include "host/core/math.h"
#include "host/core/reflect.h"
#include "host/navigation/nav_agent.h"
#include "wildlife/FlightStep.h"
#include "wildlife/corpse.h"

void NearFlight::on_start() {
    agent = object().get<host::NavAgent>();
    FlightStep();
}

void NearFlight::on_frame() {
    if (!player || corpse()) return;
    const float d = host::distance(player->transform().position(), transform().position());
    // At 15 units only the first message is logged; at 8 units both are, and a run is planned.
    if (d < kNoticeBelow) {
        host::log("dis---under--18");
        if (d < kRunBelow) {
            host::log("dis---under--10");
            FlightStep();
        }
    }
}

void NearFlight::FlightStep() {
    // Repeated here because on_start and the registered operation RunFrom get here without
    // on_frame's test.
    if (corpse()) return;
    startTransform = &object();
    wildlife::FlightStep(*this, player.get(), agent.get(), multiplyBy, nextTurnTime, true);
}

namespace {

const host::Reflect<NearFlight> reflect_nav_mesh_run =
    host::Reflect<NearFlight>("NavMeshRun")
        .field("player", &NearFlight::player)
        .required()
        .field("myNMagent", &NearFlight::agent)
        .field("nextTurnTime", &NearFlight::nextTurnTime)
        .field("multiplyBy", &NearFlight::multiplyBy)
        .op("RunFrom", &NearFlight::FlightStep)
        .check([](const NearFlight& n, host::CheckReport& report) {
            if (!n.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: the animal runs with it");
            }
        });

}  // namespace
