#include "host/kits/fps_shots.h"

#include "host/kits/calls.h"
#include "host/kits/fps_ports.h"
#include "host/log.h"
#include "host/object.h"

namespace host::fps {
namespace {

void hit_flesh(GameObject& target, const char* line) {
    const HitRoute& route = ports().hits;
    if (target.tag() != route.tag) return;
    if (Component* health = kits::find_component(target, route.component)) {
        kits::call(*health, route.operation);
    }
    log(line);
}

}  // namespace

std::optional<ShotHit> cast_shot(Vec3 origin, Vec3 direction, float range,
                                 const GameObject* shooter) {
    (void)origin;
    (void)direction;
    (void)range;
    (void)shooter;
    return std::nullopt;
}

void bullet_hit(GameObject& target) { hit_flesh(target, "hitting"); }
void arrow_hit(GameObject& target) { hit_flesh(target, "...HitBow.."); }

}  // namespace host::fps
