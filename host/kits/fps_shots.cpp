#include "host/kits/fps_shots.h"

#include "host/core/check.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/events/hit_events.h"
#include "host/kits/calls.h"
#include "host/kits/fps_ports.h"
#include "host/physics/physics.h"

namespace host::fps {
namespace {

// A route whose component type or operation the registry does not know
// would drop every hit without a word.
bool route_is_known(const HitRoute& route) {
    const ComponentType* type = Registry::instance().find(route.component);
    return type && type->op(route.operation);
}

void hit_flesh(GameObject& target, const char* line) {
    const HitRoute& route = ports().hits;
    if (route.tag.empty() || target.tag() != route.tag) return;
    HUNT_ASSERT(route_is_known(route),
                "the first-person hit route names a component type or operation that is not "
                "registered; install the route from the health component's own registration");
    if (Component* health = kits::find_component(target, route.component)) {
        kits::call(*health, route.operation);
    }
    // Whatever the scene binds to the hit, for targets without the game's own health.
    for (HitEvents* events : target.get_all<HitEvents>()) events->hit();
    log(line);
}

}  // namespace

std::optional<ShotHit> cast_shot(Vec3 origin, Vec3 direction, float range,
                                 const GameObject* shooter) {
    const Vec3 dir = normalized(direction);
    if (range <= 0 || dir == Vec3{0}) return std::nullopt;
    // The shooter's own colliders are stepped through; a few are enough for
    // a body, its weapon and what it carries.
    constexpr int kMaxSkips = 8;
    constexpr float kStepPast = 1e-3f;  // world units beyond a skipped surface
    float travelled = 0;
    for (int skip = 0; skip <= kMaxSkips; ++skip) {
        auto hit = physics().ray_cast(origin + dir * travelled, dir, range - travelled);
        if (!hit || !hit->object) return std::nullopt;
        const float at = travelled + hit->distance;
        const bool own =
            shooter && (hit->object == shooter || hit->object->is_descendant_of(*shooter));
        if (!own) return ShotHit{hit->object, hit->point, at};
        travelled = at + kStepPast;
        if (travelled >= range) return std::nullopt;
    }
    return std::nullopt;
}

void bullet_hit(GameObject& target) { hit_flesh(target, "hitting"); }
void arrow_hit(GameObject& target) { hit_flesh(target, "...HitBow.."); }

}  // namespace host::fps
