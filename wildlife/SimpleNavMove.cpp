/*
 * Keeps the agent supplied with destinations: start sets the first one, and the frame check asks
 * for another when the current one is nearly reached. Both test agent_enabled first, so they give
 * a switched-off agent no points.
 */
#include "wildlife/SimpleNavMove.h"

#include "host/animation/animation.h"
#include "host/core/reflect.h"
#include "wildlife/route_points.h"

void SimpleNavMove::on_start() {
    agent = object().get<host::NavAgent>();
    if (auto* animator = object().get<host::StateMachine>()) {
        animator->set_bool("idle", false);
        animator->set_bool("walk", true);
    }
    if (agent) agent->auto_braking = false;
    if (agent_enabled()) GotoNextPoint();
}

void SimpleNavMove::on_frame() {
    if (agent_enabled() && agent->remaining_distance() < 0.5f) GotoNextPoint();
}

bool SimpleNavMove::agent_enabled() const { return agent && agent->enabled(); }

void SimpleNavMove::GotoNextPoint() {
    if (points.empty() || !agent) return;
    // With three points and destPoint 2, this returns the third and wraps destPoint to 0. An empty
    // entry keeps the old destination, though the index has moved on.
    if (host::GameObject* point = wildlife::take_next_point(points, destPoint, false)) {
        agent->set_destination(point->transform().position());
    }
}

const host::Reflect<SimpleNavMove> SimpleNavMove::registration =
    host::Reflect<SimpleNavMove>("SimpleNavMove")
        .field("points", &SimpleNavMove::points)
        .field("destPoint", &SimpleNavMove::destPoint)
        .field("agent", &SimpleNavMove::agent)
        .op("GotoNextPoint", &SimpleNavMove::GotoNextPoint);
