/*
 * Moves a capsule by explicit steps and slides it along what blocks it. move() asks the physics
 * once for the blockers near the whole path, advances a world-space copy of the capsule in
 * sub-steps, pushing it out of each overlap, and writes the transform only at the end. walk()
 * turns level input into such a move, or into a plain translation without an enabled mover.
 */
#include "host/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/physics/physics.h"

namespace host {
namespace {

constexpr float kSkin = 0.01f;    // standing this close above ground still counts as on it
constexpr float kTouch = 1e-5f;   // overlaps smaller than this are left alone
constexpr int kMaxSubSteps = 64;  // bounds the work of one (teleport-sized) move
// Leaving one blocker can press the capsule into another, as in a corner, so the pushes repeat
// until a round finds none or this many have run.
constexpr int kPushRounds = 4;

}  // namespace

// Colliders cache the nearest body or mover above them, so they must look again when this one
// appears.
void CharacterMover::on_create() {
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

void CharacterMover::on_destroy() {
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

void CharacterMover::move(Vec3 delta) {
    ++moves_;
    Transform& t = transform();
    const Vec3 start = t.position();
    grounded_ = false;
    Physics* physics = physics_of(*this);
    if (!physics || !active_and_enabled()) {
        // Nothing blocks a mover that is not taking part.
        t.set_position(start + delta);
        last_motion_ = delta;
        return;
    }
    WorldShape shape = world_shape();
    Aabb region = bounding_box(shape);
    const Vec3 reach(glm::length(delta) + 1);
    region.min = glm::min(region.min, region.min + delta) - reach;
    region.max = glm::max(region.max, region.max + delta) + reach;
    // The list is scratch owned by the physics and refilled by the next blockers() call, so it
    // must not be kept.
    const auto& blockers = physics->blockers(*this, region);
    // At a limit of 45 this is about 0.707: a 30 degree slope has normal.y 0.866 and counts as
    // ground, a 60 degree one has 0.5 and does not.
    const float ground_cos = std::cos(glm::radians(std::clamp(slope_limit, 0.f, 90.f)));

    // Radius 0.5 gives steps of 0.25, so a move of 1 takes 4; beyond 16 the cap holds and the
    // steps grow longer.
    const float step_length = std::max(shape.radius, 0.02f) * 0.5f;
    const int steps =
        std::clamp(static_cast<int>(std::ceil(glm::length(delta) / step_length)), 1, kMaxSubSteps);
    Vec3 position = start;
    for (int s = 0; s < steps; ++s) {
        const Vec3 reference = shape.center;  // the side of any plane we were on
        position += delta / static_cast<float>(steps);
        shape.translate(delta / static_cast<float>(steps));
        for (int round = 0; round < kPushRounds; ++round) {
            bool pushed = false;
            for (const auto& blocker : blockers) {
                const auto c = contact(shape, blocker.shape, 0, reference);
                if (!c || c->depth <= kTouch) continue;
                const Vec3 push = c->normal * c->depth;
                position += push;
                shape.translate(push);
                if (c->normal.y >= ground_cos) grounded_ = true;
                pushed = true;
            }
            if (!pushed) break;
        }
    }
    // A capsule resting on the ground without overlapping it gets no push, so look again within
    // the skin.
    if (!grounded_) {
        for (const auto& blocker : blockers) {
            const auto c = contact(shape, blocker.shape, kSkin);
            if (c && c->normal.y >= ground_cos) {
                grounded_ = true;
                break;
            }
        }
    }
    t.set_position(position);
    last_motion_ = position - start;
}

void walk(GameObject& object, Vec2 input, float distance) {
    if (input.x == 0 && input.y == 0) return;
    Transform& t = object.transform();
    const Vec3 forward = level_direction(t.forward());
    const Vec3 right{forward.z, 0, -forward.x};
    // The input is not normalized: half input walks half the distance.
    const Vec3 step = (right * input.x + forward * input.y) * distance;
    if (CharacterMover* mover = object.get<CharacterMover>();
        mover && mover->active_and_enabled()) {
        mover->move(step);
    } else {
        t.translate_world(step);
    }
}

static const auto reflect_mover = Reflect<CharacterMover>("CharacterMover")
                                      .field("center", &Collider::center)
                                      .field("radius", &CapsuleVolume::radius)
                                      .field("height", &CapsuleVolume::height)
                                      .field("slope_limit", &CharacterMover::slope_limit);

}  // namespace host
