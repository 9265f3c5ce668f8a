#include "wildlife/SimpleNavMove.h"

#include "host/animation.h"
#include "host/reflect.h"
#include "play/kit_links.h"

void SimpleNavMove::on_start() {
    agent = kit_links::nav_agent(object());
    if (auto* animator = object().get<host::StateMachine>()) {
        animator->set_bool("idle", false);
        animator->set_bool("walk", true);
    }
    if (agent) kit_links::set_nav_auto_braking(*agent, false);
    if (agent_enabled()) GotoNextPoint();
}

void SimpleNavMove::on_frame() {
    if (agent_enabled() && kit_links::nav_remaining_distance(*agent) < 0.5f) GotoNextPoint();
}

bool SimpleNavMove::agent_enabled() const { return agent && agent->enabled(); }

void SimpleNavMove::GotoNextPoint() {
    if (points.empty() || !agent) return;
    const std::size_t count = points.size();
    const std::size_t index = static_cast<std::size_t>(destPoint) % count;
    if (host::GameObject* point = points[index].get()) {
        kit_links::set_nav_destination(*agent, point->transform().position());
    }
    destPoint = static_cast<int>((index + 1) % count);
}

const host::Reflect<SimpleNavMove> SimpleNavMove::registration =
    host::Reflect<SimpleNavMove>("SimpleNavMove")
        .field("points", &SimpleNavMove::points)
        .field("destPoint", &SimpleNavMove::destPoint)
        .field("agent", &SimpleNavMove::agent)
        .op("GotoNextPoint", &SimpleNavMove::GotoNextPoint);
