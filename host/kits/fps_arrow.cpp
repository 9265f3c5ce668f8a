/*
 * Moves an arrow one physics step at a time by casting a ray over the stretch it would cover, and
 * either advances it or fixes it at the hit point. Once stuck, the step does nothing more, and
 * only the timer set at the start still runs.
 */
#include "host/kits/fps_arrow.h"

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/kits/fps_shots.h"

namespace host::fps {

void Arrow::on_start() { host::world().destroy(object(), lifetime); }

void Arrow::on_physics_step() {
    if (stuck_) return;
    const float step = host::time().fixed_delta;
    Transform& t = transform();
    const Vec3 from = t.position();
    const Vec3 travel = velocity * step;
    const float reach = host::length(travel);
    // Without travel there is no direction to cast along, and the division would be by zero.
    if (reach > 0) {
        const Vec3 direction = travel / reach;
        // Casting the whole stretch catches thin colliders: at 40 units per second and a 0.02 s
        // step the arrow jumps 0.8 units.
        if (auto hit = cast_shot(from, direction, reach, shooter.get())) {
            GameObject* target = hit->object.get();
            // Set before arrow_hit(), so the hit is reported once.
            stuck_ = true;
            velocity = Vec3{0};
            t.set_position(hit->point);
            if (target) {
                stuck_in_ = target;
                object().set_parent(target, true);
                arrow_hit(*target);
            }
            return;
        }
        t.set_rotation(look_rotation(direction));
    }
    t.set_position(from + travel);
    // Gravity changes the velocity after the move, so it first shows in the next step's travel.
    velocity.y -= gravity * step;
}

Arrow& launch_arrow(Scene& scene, Vec3 origin, Vec3 velocity, GameObject* shooter) {
    GameObject& object = scene.create_object(kArrowName);
    object.transform().set_position(origin);
    object.transform().set_rotation(look_rotation(velocity));
    Arrow& arrow = object.add<Arrow>();
    arrow.velocity = velocity;
    arrow.shooter = shooter;
    return arrow;
}

namespace {
const Reflect<Arrow> reflect_arrow = Reflect<Arrow>("FirstPersonArrow")
                                         .field("velocity", &Arrow::velocity)
                                         .field("gravity", &Arrow::gravity)
                                         .field("lifetime", &Arrow::lifetime)
                                         .field("shooter", &Arrow::shooter);
}  // namespace

}  // namespace host::fps
