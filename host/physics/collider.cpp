/*
 * Builds each collider's world shape from its local sizes and its object's frame, and registers it
 * with the physics while it is enabled. world_shape() passes the current frame to the type's
 * shape_at(), and bounds() boxes the result. The physics keeps a shape until the transform, centre
 * or shape_sizes() change, so a new field that affects shape_at() must show in shape_sizes() too.
 */
#include "host/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/physics/physics.h"

namespace host {
namespace {

void set_axes(WorldShape& s, const Frame& frame) {
    s.axis[0] = frame.rotation * kRight;
    s.axis[1] = frame.rotation * kUp;
    s.axis[2] = frame.rotation * kForward;
}

}  // namespace

// Works from the placement now, not from the box the physics kept at its last refresh.
Bounds Collider::bounds() const {
    const Aabb box = bounding_box(world_shape());
    return {(box.min + box.max) * 0.5f, (box.max - box.min) * 0.5f};
}

void Collider::on_enable() {
    if (Physics* p = physics_of(*this)) p->add(*this);
}

// Removal reports trigger exits, so on_trigger_exit of other components can run before this
// returns.
void Collider::on_disable() {
    if (Physics* p = physics_of(*this)) p->remove(*this);
}

WorldShape BoxVolume::shape_at(const Frame& frame) const {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = frame.point(center);
    set_axes(s, frame);
    // A mirrored object has a negative scale, but half sizes must not be negative: scale -2 with
    // size 1 gives 1.
    s.half = glm::abs(frame.scale * size) * 0.5f;
    return s;
}

WorldShape SphereVolume::shape_at(const Frame& frame) const {
    WorldShape s;
    s.kind = WorldShape::Kind::Sphere;
    s.center = s.a = s.b = frame.point(center);
    const Vec3 scale = glm::abs(frame.scale);
    // The largest scale keeps the sphere round: scales 1, 3, 2 with radius 0.5 give 1.5.
    s.radius = std::max(0.f, radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

WorldShape CapsuleVolume::shape_at(const Frame& frame) const {
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.center = frame.point(center);
    set_axes(s, frame);
    const Vec3 scale = glm::abs(frame.scale);
    s.radius = std::max(0.f, radius) * std::max(scale.x, scale.z);
    // Height includes the caps: height 2 and radius 0.5 at scale 1 leave 0.5 from the centre to
    // each cap's centre. A height under twice the radius leaves 0, so both ends meet and the
    // capsule is a sphere.
    const float half_segment = std::max(0.f, height * scale.y * 0.5f - s.radius);
    s.a = s.center - s.axis[1] * half_segment;
    s.b = s.center + s.axis[1] * half_segment;
    return s;
}

WorldShape PlaneSurface::shape_at(const Frame& frame) const {
    WorldShape s;
    s.kind = WorldShape::Kind::Plane;
    s.center = frame.point(center);
    set_axes(s, frame);
    // size.y runs along the z axis here; a size of 0 stays 0, which stands for unbounded.
    s.half = {std::fabs(frame.scale.x * size.x) * 0.5f, 0,
              std::fabs(frame.scale.z * size.y) * 0.5f};
    return s;
}

static const auto reflect_box = Reflect<BoxVolume>("BoxVolume")
                                    .field("is_trigger", &Collider::is_trigger)
                                    .field("center", &Collider::center)
                                    .field("size", &BoxVolume::size);
static const auto reflect_sphere = Reflect<SphereVolume>("SphereVolume")
                                       .field("is_trigger", &Collider::is_trigger)
                                       .field("center", &Collider::center)
                                       .field("radius", &SphereVolume::radius);
static const auto reflect_capsule = Reflect<CapsuleVolume>("CapsuleVolume")
                                        .field("is_trigger", &Collider::is_trigger)
                                        .field("center", &Collider::center)
                                        .field("radius", &CapsuleVolume::radius)
                                        .field("height", &CapsuleVolume::height);
static const auto reflect_plane = Reflect<PlaneSurface>("PlaneSurface")
                                      .field("is_trigger", &Collider::is_trigger)
                                      .field("center", &Collider::center)
                                      .field("size", &PlaneSurface::size);

}  // namespace host
