#pragma once
// World-space shapes and the geometric tests the physics stand-in is built
// on: contact (normal and depth) between two shapes, ray hits, and the world
// box around a shape. Pure functions of their arguments.
//
// A plane is one-sided: its normal points to the open side, and only shapes
// whose reference point lies on that side touch it. A shape that is entirely
// beneath a plane is not "in" it, so objects can move under a water surface.

#include <optional>

#include "host/core/math.h"
#include "host/physics/heightfield.h"

namespace host {

class GameObject;

// An object's world placement, gathered in one walk up its parents.
struct Frame {
    Vec3 position{0};
    Quat rotation = identity_rotation();
    Vec3 scale{1};
    Vec3 point(Vec3 local) const { return position + rotation * (scale * local); }
};
Frame world_frame(const GameObject& object);

struct Aabb {
    Vec3 min{0};
    Vec3 max{0};
    bool overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
};

struct WorldShape {
    enum class Kind : unsigned char { Box, Sphere, Capsule, Plane, Ground };
    Kind kind = Kind::Sphere;
    Vec3 center{0};  // box and sphere centre, capsule mid-point, a point on a plane
    Vec3 axis[3] = {kRight, kUp,
                    kForward};  // box and plane axes (unit); a plane's normal is axis[1]
    Vec3 half{
        0};  // box half extents; a plane's half extents along axis[0] and axis[2], 0 = unbounded
    float radius = 0;                     // sphere and capsule
    Vec3 a{0}, b{0};                      // capsule segment ends; a sphere has both at its centre
    const HeightField* ground = nullptr;  // Ground: the heights, owned by its terrain

    bool unbounded() const { return kind == Kind::Plane && (half.x <= 0 || half.z <= 0); }
    // Moves the shape by `by`, world units.
    void translate(Vec3 by) {
        center += by;
        a += by;
        b += by;
    }
};

// The world box around a shape; an unbounded plane gets a very large box.
Aabb bounding_box(const WorldShape& shape);

struct Contact {
    Vec3 normal{0, 1, 0};  // unit; the way to move the first shape out of the second
    float depth = 0;       // > 0 overlapping by this much; <= 0 apart by -depth
    Vec3 point{0};         // roughly where they touch, world
};

// Contact between `a` and `b` when they overlap or are at most `reach` apart.
// Against Ground, `a` meets the plane that touches the ground under its centre, whichever side
// of it `a` is on (ground has no underside). For a plane, the side `a` is on is decided by
// `a_reference` (default: a's centre), so a fast body that crossed a plane within one step still
// lands on it.
std::optional<Contact> contact(const WorldShape& a, const WorldShape& b, float reach = 0);
std::optional<Contact> contact(const WorldShape& a, const WorldShape& b, float reach,
                               Vec3 a_reference);

// Whether contact(a, b) finds them overlapping (depth > 0), the question a
// trigger asks. Two boxes, one with its centre well inside the other, are
// answered without the full test; every other case is the full test itself.
bool overlapping(const WorldShape& a, const WorldShape& b);

// True when the point lies strictly inside the shape.
bool contains(const WorldShape& shape, Vec3 point);

struct RayShapeHit {
    float distance = 0;
    Vec3 normal{0};
};
// Where a ray (unit direction) first meets the shape within max_distance. A
// ray that starts inside a shape does not hit it.
std::optional<RayShapeHit> ray_hit(const WorldShape& shape, Vec3 origin, Vec3 direction,
                                   float max_distance);

}  // namespace host
