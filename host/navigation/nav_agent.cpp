#include "host/navigation/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/navigation/navigation.h"
#include "host/physics/physics.h"
#include "host/scene/reflect.h"
#include "host/scene/scene.h"

namespace host {
namespace {

constexpr float kArrived = 1e-4f;  // world units: this close is on the point

std::uint32_t mask_of(int area_mask) { return static_cast<std::uint32_t>(area_mask); }

}  // namespace

void NavAgent::on_create() {
    // Paths are straight lines today: room for a few corners up front keeps
    // new destinations during play off the heap.
    corners_.reserve(4);
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

void NavAgent::on_destroy() {
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

void NavAgent::on_enable() {
    Navigation* nav = navigation_of(*this);
    if (!nav) return;
    nav->add(*this);
    warned_ = false;
    on_navmesh_ = nav->sample_position(transform().position(), Navigation::kPlacementReach,
                                       mask_of(area_mask))
                      .has_value();
    // It may have been moved while it stood disabled.
    if (has_destination_) replan();
}

void NavAgent::on_disable() {
    if (Navigation* nav = navigation_of(*this)) nav->remove(*this);
    velocity_ = Vec3(0);
}

bool NavAgent::set_destination(Vec3 target) {
    ++destinations_set_;
    destination_ = target;
    has_destination_ = true;
    passed_ = false;
    return replan();
}

void NavAgent::reset_path() {
    has_destination_ = false;
    corners_.clear();
    remaining_ = 0;
    velocity_ = Vec3(0);
    passed_ = false;
}

bool NavAgent::replan() {
    const Navigation* nav = navigation_of(*this);
    const Vec3 here = transform().position();
    if (!nav || !nav->plan(here, destination_, mask_of(area_mask), corners_)) {
        corners_.clear();
        remaining_ = distance(here, destination_);
        return false;
    }
    update_remaining(here);
    return true;
}

void NavAgent::update_remaining(Vec3 position) {
    float total = 0;
    Vec3 from = position;
    for (const Vec3& corner : corners_) {
        total += distance(from, corner);
        from = corner;
    }
    remaining_ = total;
}

void NavAgent::advance(float delta) {
    if (!has_destination_ || delta <= 0) return;
    const Navigation* nav = navigation_of(*this);
    const std::uint32_t mask = mask_of(area_mask);
    Transform& t = transform();
    const auto ground = nav->sample_position(t.position(), Navigation::kPlacementReach, mask);
    on_navmesh_ = ground.has_value();
    if (!ground) {
        velocity_ = Vec3(0);
        if (!warned_) {
            log("navigation: the agent on \"", object().name(),
                "\" is off the walkable ground and stands still");
            warned_ = true;
        }
        return;
    }
    if (corners_.empty() && !replan()) return;

    const Vec3 start = *ground;
    Vec3 position = start;
    const bool last = corners_.size() == 1;
    const Vec3 aim = corners_.front();
    const Vec3 to = aim - position;
    const float dist = glm::length(to);
    const Vec3 dir = dist > kArrived ? to / dist : Vec3(0);
    const float stop = last ? std::max(stopping_distance, 0.f) : 0.f;
    const bool braking = last && (auto_braking || passed_);
    const float room = dist - stop;
    const float accel = std::max(acceleration, 0.f);

    float wanted = std::max(speed, 0.f);
    if (braking) wanted = std::min(wanted, std::sqrt(2 * accel * std::max(room, 0.f)));
    velocity_ = move_towards(velocity_, dir * wanted, accel * delta);
    const Vec3 step = velocity_ * delta;

    if (braking && (room <= kArrived || glm::dot(step, dir) >= room)) {
        // Settles: on the point, or stopping_distance short of it.
        if (room > 0) position = aim - dir * stop;
        velocity_ = Vec3(0);
    } else if (!last && glm::dot(step, dir) >= dist) {
        position = aim;
        corners_.erase(corners_.begin());
    } else {
        position += step;
        if (last && !braking && glm::dot(aim - position, to) <= 0) passed_ = true;
    }

    // Every step stays on the walkable ground: one that would leave it slides along the edge.
    if (const auto kept = nav->sample_position(position, 1e30f, mask)) {
        if (distance(*kept, position) > kArrived && delta > 0) {
            velocity_ = (*kept - start) / delta;
        }
        position = *kept;
    }
    t.set_position(position);
    update_remaining(position);
    turn(delta);
}

void NavAgent::turn(float delta) {
    const Vec3 level{velocity_.x, 0, velocity_.z};
    if (glm::length(level) < 1e-3f) return;
    Transform& t = transform();
    const Quat current = t.rotation();
    const Vec3 facing = current * kForward;
    if (std::fabs(facing.y) < 1e-4f && glm::dot(facing, level) >= glm::length(level) * 0.99999f) {
        return;  // already facing its way, level
    }
    const Quat wanted = look_rotation(level);
    const float cos_half = std::min(1.f, std::fabs(glm::dot(current, wanted)));
    const float angle = glm::degrees(2 * std::acos(cos_half));
    const float most = std::max(angular_speed, 0.f) * delta;
    if (angle <= most || angle < 1e-3f) {
        t.set_rotation(wanted);
    } else {
        t.set_rotation(glm::normalize(glm::slerp(current, wanted, most / angle)));
    }
}

static const auto reflect_nav_agent = Reflect<NavAgent>("NavAgent")
                                          .field("speed", &NavAgent::speed)
                                          .field("acceleration", &NavAgent::acceleration)
                                          .field("angular_speed", &NavAgent::angular_speed)
                                          .field("stopping_distance", &NavAgent::stopping_distance)
                                          .field("auto_braking", &NavAgent::auto_braking)
                                          .field("area_mask", &NavAgent::area_mask);

}  // namespace host
