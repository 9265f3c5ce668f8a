#include "host/navigation/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "host/core/check.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/navigation/navigation.h"
#include "host/physics/physics.h"

namespace host {
namespace {

constexpr float kArrived = 1e-4f;  // world units: this close is on the point

std::uint32_t mask_of(int area_mask) { return static_cast<std::uint32_t>(area_mask); }

float level_distance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

Vec3 clamp_length(Vec3 v, float most) {
    const float length = glm::length(v);
    return length > most ? v * (most / length) : v;
}

}  // namespace

Navigation* NavAgent::navigation() const {
    if (!navigation_) navigation_ = navigation_of(*this);
    return navigation_;
}

void NavAgent::on_create() {
    // Room for the longest path up front keeps new destinations during play off the heap
    // (round trees and rocks a path across a level has a dozen corners or more).
    corners_.reserve(NavMesh::kMaxCorners);
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

void NavAgent::on_destroy() {
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

void NavAgent::on_enable() {
    Navigation* nav = navigation();
    if (!nav) return;
    nav->add(*this);
    warned_ = false;
    // It may have been moved while it stood disabled; its place is found
    // when first needed, so a scene's mesh is built once all of it is there.
    mesh_serial_ = 0;
}

void NavAgent::on_disable() {
    if (Navigation* nav = navigation()) nav->remove(*this);
    velocity_ = Vec3(0);
}

bool NavAgent::is_on_navmesh() const {
    const Navigation* nav = navigation();
    return nav ? locate(*nav) : false;
}

bool NavAgent::locate(const Navigation& nav) const {
    const NavMesh& mesh = nav.mesh();
    const Vec3 here = nav.flatten(transform().position());
    // Found before, for this build, and not moved since (by anyone but itself).
    if (mesh_serial_ == nav.mesh_serial() && distance(here, spot_.point) <= kArrived) {
        return on_navmesh_;
    }
    mesh_serial_ = nav.mesh_serial();
    plan_due_ = true;
    auto found = mesh.nearest(here, Vec3(Navigation::kPlacementReach), mask_of(area_mask));
    on_navmesh_ = found && distance(found->point, here) <= Navigation::kPlacementReach;
    if (!on_navmesh_ && here != transform().position()) {
        // Put at the terrain's base, under a hill that grew over its place: it stands on the
        // ground above.
        const Vec3 as_put = transform().position();
        found = mesh.nearest(as_put, Vec3(Navigation::kPlacementReach), mask_of(area_mask));
        on_navmesh_ = found && distance(found->point, as_put) <= Navigation::kPlacementReach;
    }
    spot_ = on_navmesh_ ? *found : NavMesh::Spot{here, 0};
    return on_navmesh_;
}

bool NavAgent::set_destination(Vec3 target) {
    ++destinations_set_;
    passed_ = false;
    // Walkers and chasers send the same point frame after frame: the path
    // still holds while the agent walks it, so it is made only when something changed.
    const Navigation* nav = navigation();
    const bool same = has_destination_ && target == destination_ && !corners_.empty() &&
                      (status_ == PathStatus::Complete || status_ == PathStatus::Partial);
    destination_ = target;
    has_destination_ = true;
    if (same && nav && locate(*nav) && !plan_due_) return true;
    return replan();
}

void NavAgent::reset_path() {
    has_destination_ = false;
    corners_.clear();
    remaining_ = 0;
    velocity_ = Vec3(0);
    passed_ = false;
    settled_ = false;
    status_ = PathStatus::None;
}

bool NavAgent::replan() {
    settled_ = false;
    const Navigation* nav = navigation();
    const Vec3 here = transform().position();
    if (!nav || !locate(*nav)) {
        corners_.clear();
        status_ = PathStatus::Invalid;
        remaining_ = distance(here, destination_);
        return false;
    }
    plan_due_ = false;
    status_ = nav->plan_on_mesh(spot_, nav->flatten(destination_), mask_of(area_mask), corners_);
    if (status_ == PathStatus::Invalid) {
        remaining_ = distance(here, destination_);
        return false;
    }
    update_remaining(spot_.point);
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

void NavAgent::prefetch_self() const {
    const auto* self = reinterpret_cast<const char*>(this);
    for (std::size_t at = 0; at < sizeof(NavAgent); at += 64) __builtin_prefetch(self + at);
}

void NavAgent::prefetch_rest() const {
    const auto* t = reinterpret_cast<const char*>(&object().transform());
    __builtin_prefetch(t);
    __builtin_prefetch(t + 64);
    if (!corners_.empty()) __builtin_prefetch(corners_.data());
}

void NavAgent::advance(float delta) {
    if (!has_destination_ || delta <= 0) return;
    const Navigation* nav = navigation();
    HUNT_ASSERT(nav != nullptr, "an agent walks in a world without navigation");
    const std::uint32_t mask = mask_of(area_mask);
    if (!locate(*nav)) {
        velocity_ = Vec3(0);
        // A scene without walkable ground says so once for all its agents.
        if (!warned_ && !nav->mesh().empty()) {
            log("navigation: the agent on \"", object().name(),
                "\" is off the walkable ground and stands still");
        }
        warned_ = true;
        return;
    }
    if ((plan_due_ || corners_.empty()) && !replan()) return;
    if (settled_) return;

    HUNT_ASSERT(spot_.poly != 0 && !corners_.empty(), "an agent walks without a place or a path");
    Transform& t = transform();
    const Vec3 start = spot_.point;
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

    const float top = std::max(speed, 0.f);
    float wanted = top;
    if (braking) wanted = std::min(wanted, std::sqrt(2 * accel * std::max(room, 0.f)));
    // A top speed lowered while walking holds at once.
    velocity_ = clamp_length(move_towards(velocity_, dir * wanted, accel * delta), top);
    const Vec3 step = velocity_ * delta;

    bool settles = false;
    if (braking && (room <= kArrived || glm::dot(step, dir) >= room)) {
        // Settles: on the point, or stopping_distance short of it.
        if (room > 0) position = aim - dir * stop;
        velocity_ = Vec3(0);
        settles = true;
    } else if (!last && glm::dot(step, dir) >= dist) {
        position = aim;
        corners_.erase(corners_.begin());
    } else {
        position += step;
        if (last && !braking && glm::dot(aim - position, to) <= 0) passed_ = true;
    }

    // Every step stays on the walkable ground: one that would leave it slides along the edge.
    const NavMesh::Spot moved = nav->mesh().move(spot_, position, mask);
    if (level_distance(moved.point, position) > kArrived) velocity_ = (moved.point - start) / delta;
    // Whatever the ground answered, the agent reports no more than its own top speed.
    velocity_ = clamp_length(velocity_, top);
    spot_ = moved;
    settled_ = settles;
    t.set_position(nav->lift(moved.point));
    update_remaining(moved.point);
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
