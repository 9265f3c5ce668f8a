#include "wildlife/SimpleNavMove.h"

#include "host/animation.h"
#include "host/reflect.h"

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
    const std::size_t count = points.size();
    const std::size_t index = static_cast<std::size_t>(destPoint) % count;
    if (host::GameObject* point = points[index].get()) {
        agent->set_destination(point->transform().position());
    }
    destPoint = static_cast<int>((index + 1) % count);
}

const host::Reflect<SimpleNavMove> SimpleNavMove::registration =
    host::Reflect<SimpleNavMove>("SimpleNavMove")
        .field("points", &SimpleNavMove::points)
        .field("destPoint", &SimpleNavMove::destPoint)
        .field("agent", &SimpleNavMove::agent)
        .op("GotoNextPoint", &SimpleNavMove::GotoNextPoint);
