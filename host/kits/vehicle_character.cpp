#include "host/kits/vehicle_character.h"

#include "host/character_mover.h"
#include "host/input.h"
#include "host/kits/vehicle_ports.h"
#include "host/object.h"
#include "host/reflect.h"
#include "host/world.h"

namespace host::vehicle {

void WalkingCharacter::on_start() { ground_ = transform().position().y; }

void WalkingCharacter::set_seated(bool seated) {
    seated_ = seated;
    airborne_ = false;
    rise_ = 0;
    if (!seated) ground_ = transform().position().y;
}

void WalkingCharacter::jump() {
    if (airborne_) return;
    airborne_ = true;
    rise_ = jump_speed;
    ++jumps_;
}

void WalkingCharacter::on_frame() {
    if (seated_) return;
    DrivingInput in;
    const bool game = ports().read && ports().read(in);
    if (game && in.touch) {
        if (in.jump) {
            if (ports().clear_jump) ports().clear_jump();
            jump();
        }
    } else if (host::input().button_down(kJumpButton)) {
        jump();
    }

    Transform& t = transform();
    const float dt = host::time().delta;
    if (ports().read_walk) {
        const Vec2 walk = ports().read_walk();
        if (walk.x != 0 || walk.y != 0) {
            Vec3 forward = t.forward();
            forward.y = 0;
            forward = normalized(forward);
            const Vec3 right{forward.z, 0, -forward.x};
            const Vec3 step = (right * walk.x + forward * walk.y) * (walk_speed * dt);
            if (CharacterMover* mover = object().get<CharacterMover>();
                mover && mover->active_and_enabled()) {
                mover->move(step);
            } else {
                t.translate_world(step);
            }
        }
    }
    if (airborne_) {
        Vec3 p = t.position();
        p.y += rise_ * dt;
        rise_ -= gravity * dt;
        if (p.y <= ground_) {
            p.y = ground_;
            airborne_ = false;
            rise_ = 0;
        }
        t.set_position(p);
    }
}

namespace {
const Reflect<WalkingCharacter> reflect_walking_character =
    Reflect<WalkingCharacter>("WalkingCharacter")
        .field("walk_speed", &WalkingCharacter::walk_speed)
        .field("jump_speed", &WalkingCharacter::jump_speed)
        .field("gravity", &WalkingCharacter::gravity);
}  // namespace

}  // namespace host::vehicle
