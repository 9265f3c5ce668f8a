/*
 * Walks and jumps a character by script, without looking for a floor: the ground is the height
 * recorded at start or on leaving a car, and a jump ends on returning to it.
 */
#include "host/kits/vehicle_character.h"

#include "host/core/input.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/kits/vehicle_ports.h"
#include "host/physics/character_mover.h"

namespace host::vehicle {

void WalkingCharacter::on_start() { ground_ = transform().position().y; }

void WalkingCharacter::set_seated(bool seated) {
    seated_ = seated;
    airborne_ = false;
    rise_ = 0;
    // The caller must have placed the character already, since later jumps land at this height.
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
            // The request is cleared even in mid-air, where jump() ignores it, so it does not fire
            // on landing.
            if (ports().clear_jump) ports().clear_jump();
            jump();
        }
    } else if (host::input().button_down(kJumpButton)) {
        jump();
    }

    Transform& t = transform();
    const float dt = host::time().delta;
    if (ports().read_walk) walk(object(), ports().read_walk(), walk_speed * dt);
    if (airborne_) {
        Vec3 p = t.position();
        // With take-off speed 5 and gravity 9.81, a jump lasts about one second and peaks near 1.3
        // units.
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
