#pragma once
// Colliders: the shapes the physics stand-in tests for blocking contacts,
// trigger overlaps and rays. Each sits on an object and takes its placement
// from it: its centre is a local offset, its sizes scale with the object.
//
// A collider takes part while it is enabled on an active object. Disabling
// it, deactivating its object or destroying it ends every overlap it had, and
// the trigger exit is reported at once (see host/physics/physics.h).

#include <cstdint>

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/physics/shapes.h"

namespace host {

class Physics;
class Body;

// A world-space box around a collider.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half sizes
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool contains(Vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
    }
};

class Collider : public Component {
public:
    bool is_trigger = false;  // true: reports overlaps and never blocks
    Vec3 center{0};           // the shape's centre, local units from the object's origin

    // The world box around the shape, from the object's current placement.
    Bounds bounds() const;
    // The shape in world space, as the physics tests it.
    WorldShape world_shape() const { return shape_at(world_frame(object())); }
    virtual WorldShape shape_at(const Frame& frame) const = 0;
    // The shape's own sizes (size, radius and height, ...) packed in one
    // vector: with the centre and the object's placement they fix the shape,
    // so the physics takes a new world shape only when one of them changed.
    virtual Vec3 shape_sizes() const = 0;

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class Physics;
    std::int32_t slot_ = -1;  // index in the physics' collider table while registered
};

class BoxVolume : public Collider {
public:
    Vec3 size{1};  // edge lengths along the object's axes, local units, >= 0

    WorldShape shape_at(const Frame& frame) const override;
    Vec3 shape_sizes() const override { return size; }
};

class SphereVolume : public Collider {
public:
    float radius = 0.5f;  // local units (scaled by the object's largest scale), >= 0

    WorldShape shape_at(const Frame& frame) const override;
    Vec3 shape_sizes() const override { return {radius, 0, 0}; }
};

// Upright along the object's y axis.
class CapsuleVolume : public Collider {
public:
    float radius = 0.5f;  // local units (scaled by the larger of the x and z scales), >= 0
    float height = 2;     // end to end, caps included, local units, >= 2 × radius

    WorldShape shape_at(const Frame& frame) const override;
    Vec3 shape_sizes() const override { return {radius, height, 0}; }
};

// A one-sided surface through the object's origin (plus centre) facing the
// object's up axis: shapes above it rest on it, shapes entirely beneath it
// pass freely, rays hit it only from above.
class PlaneSurface : public Collider {
public:
    Vec2 size{0};  // lengths along the object's x and z axes, local units; 0 = unbounded

    WorldShape shape_at(const Frame& frame) const override;
    Vec3 shape_sizes() const override { return {size.x, size.y, 0}; }
};

}  // namespace host
