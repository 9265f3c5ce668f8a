/*
 * Keeps an agent moving round its points: the start sets up animation and braking, and each frame
 * checks whether the next point is due. Both act only while the agent is enabled.
 */
#include "wildlife/LoopWalker.h"

#include "host/animation/animation.h"
#include "host/core/reflect.h"
#include "wildlife/route_points.h"

void LoopWalker::on_start() {
    agent = object().get<host::NavAgent>();
    if (auto* animator = object().get<host::StateMachine>()) {
        animator->set_bool("idle", false);
        animator->set_bool("walk", true);
    }
    if (agent) agent->auto_braking = false;
    // An agent disabled at start gets no destination here; on_frame tests again each frame and can
    // take over once it is enabled.
    if (agent_enabled()) GotoNextPoint();
}

void LoopWalker::on_frame() {
    if (agent_enabled() && agent->remaining_distance() < 0.5f) GotoNextPoint();
}

bool LoopWalker::agent_enabled() const { return agent && agent->enabled(); }

void LoopWalker::GotoNextPoint() {
    // Also guards calls made through the registered operation.
    if (points.empty() || !agent) return;
    if (host::GameObject* point = wildlife::take_next_point(points, destPoint, false)) {
        agent->set_destination(point->transform().position());
    }
}

const host::Reflect<LoopWalker> LoopWalker::registration =
    host::Reflect<LoopWalker>("SimpleNavMove")
        .field("points", &LoopWalker::points)
        .field("destPoint", &LoopWalker::destPoint)
        .field("agent", &LoopWalker::agent)
        .op("GotoNextPoint", &LoopWalker::GotoNextPoint);
