/*
 * Answers geometric questions about world-space shapes: whether and how two touch, where a ray
 * first meets one, whether a point is inside, and what world box encloses one. For a pair, contact
 * picks a routine by the two kinds and passes the shapes on in the order that routine expects,
 * turning the normal round when it had to swap them. Rays go through ray_hit, which turns away
 * starts inside a shape before handing over to the routine for its kind. Spheres are treated as
 * capsules of zero length, so one set of segment code serves both. No state is kept between calls.
 */
#include "host/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/core/object.h"

namespace host {
namespace {

// Compared both with lengths and with squared lengths. Against a squared length it means about
// 0.001 units, so a segment shorter than that counts as a point.
constexpr float kTiny = 1e-6f;
constexpr float kFar = 1e9f;

using Kind = WorldShape::Kind;

// Both kinds are a segment with a radius, so code that reads only a, b and radius handles either
// one.
bool rounded(const WorldShape& s) { return s.kind == Kind::Sphere || s.kind == Kind::Capsule; }

// Projects p onto the line and clamps to the ends. With a at 0 and b at 4 along x, a point at x =
// 5 gives t = 20 / 16 = 1.25, clamped to 1, which is b. The early return avoids dividing by a
// length near zero.
Vec3 closest_on_segment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= kTiny) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

// Closest points between segments p1q1 and p2q2.
void closest_between_segments(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, Vec3& c1, Vec3& c2) {
    // The points sought are p1 + d1 * s and p2 + d2 * t, with s and t in 0..1. Segments that are
    // really points are handled first, since a or e would otherwise be a divisor near zero.
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= kTiny && e <= kTiny) {
    } else if (a <= kTiny) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // A denom near zero means parallel segments, where many pairs are equally close; s = 0
            // picks one and t follows from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // When t leaves its range it is pinned to that end of the second segment, and s is
            // worked out again as the projection of that end onto the first. Keeping the old s
            // would give a pair that is not the closest.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// The axes are unit vectors, so the results stay in world units and compare directly with half.
Vec3 to_box_local(const WorldShape& box, Vec3 p) {
    const Vec3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

// A point already inside comes back unchanged apart from rounding; rounded_box relies on that zero
// distance to notice that a segment has entered the box.
Vec3 closest_on_box(const WorldShape& box, Vec3 p) {
    const Vec3 local = glm::clamp(to_box_local(box, p), -box.half, box.half);
    return box.center + box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}

// Half the box's thickness along a direction.
float box_reach(const WorldShape& box, Vec3 direction) {
    // The direction must be unit length for the result to be in world units. A box with halves of
    // 1, turned 45 degrees about z, reaches about 1.41 along x.
    return box.half.x * std::fabs(glm::dot(box.axis[0], direction)) +
           box.half.y * std::fabs(glm::dot(box.axis[1], direction)) +
           box.half.z * std::fabs(glm::dot(box.axis[2], direction));
}

// Radius of a sphere about the shape's centre that encloses it. A capsule with a segment of 2 and
// radius 0.5 gives 1.5.
float bounding_radius(const WorldShape& s) {
    switch (s.kind) {
        case Kind::Box:
            return glm::length(s.half);
        case Kind::Sphere:
            return s.radius;
        case Kind::Capsule:
            return glm::length(s.b - s.a) * 0.5f + s.radius;
        case Kind::Plane:
        case Kind::Ground:
            return 0;
    }
    return 0;
}

std::optional<Contact> rounded_rounded(const WorldShape& a, const WorldShape& b, float reach) {
    Vec3 pa, pb;
    closest_between_segments(a.a, a.b, b.a, b.b, pa, pb);
    const Vec3 d = pa - pb;
    const float dist = glm::length(d);
    const float depth = a.radius + b.radius - dist;
    // Depth goes negative once there is a gap. With radii of 0.5 each and centrelines 1.1 apart it
    // is -0.1, which is kept for a reach of 0.2 and dropped for a reach of 0.
    if (depth < -reach) return std::nullopt;
    Contact c;
    // Centrelines that meet give no direction to separate along, so up stands in rather than
    // dividing by zero.
    c.normal = dist > kTiny ? d / dist : kUp;
    c.depth = depth;
    c.point = pb + c.normal * b.radius;
    return c;
}

std::optional<Contact> rounded_box(const WorldShape& s, const WorldShape& box, float reach) {
    // Alternating projections between the segment and the box converge on
    // the closest pair for these convex sets; a few rounds are plenty here.
    Vec3 p = closest_on_segment(s.a, s.b, box.center);
    for (int i = 0; i < 6; ++i) p = closest_on_segment(s.a, s.b, closest_on_box(box, p));
    const Vec3 q = closest_on_box(box, p);
    const Vec3 d = p - q;
    const float dist = glm::length(d);
    Contact c;
    if (dist > kTiny) {
        c.normal = d / dist;
        c.depth = s.radius - dist;
        c.point = q;
    } else {
        // The segment reaches inside: leave through the nearest face.
        const Vec3 local = to_box_local(box, p);
        // The nearest face is the one with the least distance left to it. In a box with halves of
        // 1, local (0.9, 0.2, 0) leaves 0.1, 0.8 and 1, so the way out is +x. The radius is added
        // to the depth because the whole round surface must clear the face, not just the segment.
        int best = 0;
        float best_pen = std::numeric_limits<float>::max();
        for (int i = 0; i < 3; ++i) {
            const float pen = box.half[i] - std::fabs(local[i]);
            if (pen < best_pen) best_pen = pen, best = i;
        }
        c.normal = box.axis[best] * (local[best] < 0 ? -1.f : 1.f);
        c.depth = best_pen + s.radius;
        c.point = p;
    }
    if (c.depth < -reach) return std::nullopt;
    return c;
}

// Separating axis test over three face axes of each box and the nine cross products of their
// edges. One axis with a gap wider than reach settles that there is no contact; otherwise the axis
// of least overlap becomes the normal.
std::optional<Contact> box_box(const WorldShape& a, const WorldShape& b, float reach) {
    const Vec3 between = a.center - b.center;
    float best_depth = std::numeric_limits<float>::max();
    Vec3 best_axis = kUp;
    auto test = [&](Vec3 axis, float bias) {
        const float len = glm::length(axis);
        if (len < 1e-4f) return true;  // parallel edges: covered by the face axes
        axis /= len;
        const float overlap =
            box_reach(a, axis) + box_reach(b, axis) - std::fabs(glm::dot(between, axis));
        if (overlap < -reach) return false;
        // Face axes are preferred over edge axes of nearly the same depth: steadier resting
        // contacts.
        if (overlap * bias < best_depth) {
            // With a face overlap of 0.100, an edge overlap of 0.097 scores 0.102 and loses, while
            // one of 0.090 scores 0.0945 and wins.
            best_depth = overlap * bias;
            // The sign of a tested axis is arbitrary, so it is turned to point from b towards a,
            // as a contact normal must.
            best_axis = glm::dot(between, axis) < 0 ? -axis : axis;
        }
        return true;
    };
    for (const Vec3& axis : a.axis) {
        if (!test(axis, 1)) return std::nullopt;
    }
    for (const Vec3& axis : b.axis) {
        if (!test(axis, 1)) return std::nullopt;
    }
    for (const Vec3& x : a.axis) {
        for (const Vec3& y : b.axis) {
            if (!test(glm::cross(x, y), 1.05f)) return std::nullopt;
        }
    }
    Contact c;
    c.normal = best_axis;
    // Measured again because best_depth may carry the edge bias and is only good for comparing.
    c.depth =
        box_reach(a, best_axis) + box_reach(b, best_axis) - std::fabs(glm::dot(between, best_axis));
    // Steps from a's centre towards b to the middle of the overlap: with a reach of 1 and a depth
    // of 0.2, that is 0.9 along.
    c.point = a.center - best_axis * (box_reach(a, best_axis) - c.depth * 0.5f);
    return c;
}

std::optional<Contact> shape_plane(const WorldShape& s, const WorldShape& plane, float reach,
                                   Vec3 reference) {
    const Vec3 n = plane.axis[1];
    // The side is judged by the reference point, not by the shape, so a body whose centre has
    // already passed through still gets a contact if its reference was above.
    if (glm::dot(reference - plane.center, n) < 0) return std::nullopt;  // beneath it
    if (!plane.unbounded()) {
        const Vec3 rel = s.center - plane.center;
        // The bounding radius widens the rectangle so that a shape whose centre is past the edge
        // can still touch. This is generous: a shape just beyond a corner may be accepted too.
        const float margin = bounding_radius(s);
        if (std::fabs(glm::dot(rel, plane.axis[0])) > plane.half.x + margin ||
            std::fabs(glm::dot(rel, plane.axis[2])) > plane.half.z + margin) {
            return std::nullopt;
        }
    }
    // Signed height of the shape's lowest point over the plane. A sphere of radius 0.5 centred 0.4
    // above gives -0.1, hence a depth of 0.1.
    float lowest = 0;
    switch (s.kind) {
        case Kind::Box:
            lowest = glm::dot(s.center - plane.center, n) - box_reach(s, n);
            break;
        case Kind::Sphere:
        case Kind::Capsule:
            lowest = std::min(glm::dot(s.a - plane.center, n), glm::dot(s.b - plane.center, n)) -
                     s.radius;
            break;
        case Kind::Plane:
        case Kind::Ground:
            return std::nullopt;
    }
    if (-lowest < -reach) return std::nullopt;
    Contact c;
    c.normal = n;
    c.depth = -lowest;
    c.point = s.center - n * glm::dot(s.center - plane.center, n);
    return c;
}

// The ground under a shape as the plane touching it there, met from above whatever side the
// shape is on.
std::optional<Contact> shape_ground(const WorldShape& s, const WorldShape& ground, float reach) {
    if (s.kind == Kind::Plane || s.kind == Kind::Ground || !ground.ground) return std::nullopt;
    const HeightField& f = *ground.ground;
    if (!f.covers(s.center.x, s.center.z)) return std::nullopt;
    // The half extents stay zero, which makes this plane unbounded. The edge test is therefore
    // skipped, and axis[0] and axis[2] need not be square to the normal.
    WorldShape plane;
    plane.kind = Kind::Plane;
    plane.center = {s.center.x, f.height(s.center.x, s.center.z), s.center.z};
    plane.axis[1] = f.normal(s.center.x, s.center.z);
    // Any point on the open side would do; this one gets past the beneath test in shape_plane. A
    // sphere of radius 0.5 sunk 0.4 under flat ground so gets a depth of 0.9 and is pushed up.
    const Vec3 above = plane.center + plane.axis[1] * (bounding_radius(s) + 1);
    return shape_plane(s, plane, reach, above);
}

// Used when a routine ran with the shapes swapped. Only the normal depends on the order; depth and
// point hold either way.
std::optional<Contact> flipped(std::optional<Contact> c) {
    if (c) c->normal = -c->normal;
    return c;
}

}  // namespace

Frame world_frame(const GameObject& object) {
    const Transform& t = object.transform();
    return {t.position(), t.rotation(), t.world_scale()};
}

Aabb bounding_box(const WorldShape& s) {
    Aabb box;
    switch (s.kind) {
        case Kind::Box: {
            const Vec3 e{box_reach(s, kRight), box_reach(s, kUp), box_reach(s, kForward)};
            box = {s.center - e, s.center + e};
            break;
        }
        case Kind::Sphere:
        case Kind::Capsule:
            box = {glm::min(s.a, s.b) - Vec3(s.radius), glm::max(s.a, s.b) + Vec3(s.radius)};
            break;
        case Kind::Plane:
            if (s.unbounded()) {
                box = {Vec3(-kFar), Vec3(kFar)};
            } else {
                // A bounded plane has no thickness, so a level one gets a box of zero height.
                // Aabb::overlaps counts equal bounds as overlapping, so such a box can still be
                // found.
                const Vec3 e = glm::abs(s.axis[0]) * s.half.x + glm::abs(s.axis[2]) * s.half.z;
                box = {s.center - e, s.center + e};
            }
            break;
        case Kind::Ground: {
            // The ground pointer must be set here. The field's origin is two-dimensional: its y is
            // world z.
            const HeightField& f = *s.ground;
            box = {Vec3(f.origin.x, f.lowest(), f.origin.y),
                   Vec3(f.origin.x + f.width(), f.highest(), f.origin.y + f.depth())};
            break;
        }
    }
    return box;
}

std::optional<Contact> contact(const WorldShape& a, const WorldShape& b, float reach) {
    return contact(a, b, reach, a.center);
}

std::optional<Contact> contact(const WorldShape& a, const WorldShape& b, float reach,
                               Vec3 a_reference) {
    // Ground and planes must be sorted out before the rounded tests, because those take whatever
    // is not rounded to be a box. Ground comes ahead of planes, so a plane paired with ground
    // reaches shape_ground and yields no contact.
    if (b.kind == Kind::Ground) return shape_ground(a, b, reach);
    if (a.kind == Kind::Ground) return flipped(shape_ground(b, a, reach));
    if (b.kind == Kind::Plane) return shape_plane(a, b, reach, a_reference);
    // a_reference describes a, which is the plane here, so the side is decided by b's own centre.
    if (a.kind == Kind::Plane) return flipped(shape_plane(b, a, reach, b.center));
    if (rounded(a) && rounded(b)) return rounded_rounded(a, b, reach);
    if (rounded(a)) return rounded_box(a, b, reach);
    if (rounded(b)) return flipped(rounded_box(b, a, reach));
    return box_box(a, b, reach);
}

namespace {

// The point lies inside `box` with room to spare on every side: far more
// room than rounding could take. A box whose centre lies there shares that
// centre with `box`, so along every axis the full test tries they overlap by
// at least that room, and it reports them overlapping.
bool well_inside(Vec3 point, const WorldShape& box) {
    const Vec3 d = point - box.center;
    // Rounding error grows with the size of the coordinates, so the margin does too. Two boxes
    // near x = 1000, the outer one with a half extent of 10, need about 0.2 to spare.
    const Vec3 reach = glm::abs(point) + glm::abs(box.center) + box.half;
    const float margin = 1e-4f * (1 + std::max({reach.x, reach.y, reach.z}));
    for (int k = 0; k < 3; ++k) {
        // Written as a negated <= so that a NaN fails the check and the pair goes on to the full
        // test.
        if (!(std::fabs(glm::dot(d, box.axis[k])) + margin <= box.half[k])) return false;
    }
    return true;
}

}  // namespace

bool overlapping(const WorldShape& a, const WorldShape& b) {
    if (a.kind == Kind::Box && b.kind == Kind::Box) {
        // Mostly a small box in a large volume (an animal in its territory): the small one's
        // centre is the one likely inside, so it is tried first.
        const bool a_smaller = a.half.x * a.half.y * a.half.z < b.half.x * b.half.y * b.half.z;
        const WorldShape& small = a_smaller ? a : b;
        const WorldShape& large = a_smaller ? b : a;
        if (well_inside(small.center, large) || well_inside(large.center, small)) return true;
    }
    const auto c = contact(a, b, 0);
    // A reach of 0 still lets through shapes that just touch, at depth 0; those do not count as
    // overlapping.
    return c && c->depth > 0;
}

bool contains(const WorldShape& s, Vec3 p) {
    switch (s.kind) {
        case Kind::Box: {
            const Vec3 local = glm::abs(to_box_local(s, p));
            return local.x < s.half.x && local.y < s.half.y && local.z < s.half.z;
        }
        case Kind::Sphere:
        case Kind::Capsule:
            return glm::length(p - closest_on_segment(s.a, s.b, p)) < s.radius;
        case Kind::Plane:
            return false;
        case Kind::Ground:
            // Ground is solid all the way down below its heights, but only where the field covers
            // the point.
            return s.ground->covers(p.x, p.z) && p.y < s.ground->height(p.x, p.z);
    }
    return false;
}

namespace {

// Solves t * t + 2 * b * t + cc = 0, which assumes d is unit length. From 5 units in front of a
// sphere of radius 1, b = -5 and cc = 24, so disc = 1 and t = 4.
std::optional<float> ray_sphere(Vec3 o, Vec3 d, Vec3 c, float r) {
    const Vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc > 0 && b > 0) return std::nullopt;
    const float disc = b * b - cc;
    if (disc < 0) return std::nullopt;
    return std::max(0.f, -b - std::sqrt(disc));
}

}  // namespace

namespace {

// Cuts the ray against the three pairs of faces: it is inside the box from the latest entry,
// t_min, to the earliest exit, t_max. Starting at local x = -5 and heading along +x at a box with
// half 1, it enters at 4, leaves at 6 and gets a normal of -x.
std::optional<RayShapeHit> ray_box(const WorldShape& s, Vec3 o, Vec3 d, float max_distance) {
    const Vec3 lo = to_box_local(s, o);
    const Vec3 ld{glm::dot(d, s.axis[0]), glm::dot(d, s.axis[1]), glm::dot(d, s.axis[2])};
    float t_min = -std::numeric_limits<float>::max();
    float t_max = std::numeric_limits<float>::max();
    int entry_axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces never crosses them, so it either misses outright or is
        // left unlimited by this axis. It also avoids a division by nearly zero.
        if (std::fabs(ld[i]) < kTiny) {
            if (std::fabs(lo[i]) > s.half[i]) return std::nullopt;
            continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i];
        float t2 = (s.half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > t_min) t_min = t1, entry_axis = i;
        t_max = std::min(t_max, t2);
    }
    if (entry_axis < 0 || t_min > t_max || t_max < 0) return std::nullopt;
    t_min = std::max(t_min, 0.f);
    if (t_min > max_distance) return std::nullopt;
    return RayShapeHit{t_min, s.axis[entry_axis] * (ld[entry_axis] > 0 ? -1.f : 1.f)};
}

std::optional<RayShapeHit> ray_ball(const WorldShape& s, Vec3 o, Vec3 d, float max_distance) {
    const auto t = ray_sphere(o, d, s.center, s.radius);
    if (!t || *t > max_distance) return std::nullopt;
    return RayShapeHit{*t, normalized(o + d * *t - s.center)};
}

// The capsule's side between its end caps, when the ray meets it before `best`.
std::optional<RayShapeHit> ray_capsule_side(const WorldShape& s, Vec3 o, Vec3 d, float best) {
    const Vec3 axis = s.b - s.a;
    const float len = glm::length(axis);
    if (!(len > kTiny)) return std::nullopt;
    const Vec3 u = axis / len;
    const Vec3 m = o - s.a;
    // Removing the parts along the axis turns the cylinder into a circle seen end on, and the
    // quadratic below is the ray against that circle.
    const Vec3 dp = d - u * glm::dot(d, u);
    const Vec3 mp = m - u * glm::dot(m, u);
    const float qa = glm::dot(dp, dp);
    const float qb = glm::dot(mp, dp);
    const float qc = glm::dot(mp, mp) - s.radius * s.radius;
    const float disc = qb * qb - qa * qc;
    // With qa near zero the ray runs along the axis and can only enter through an end cap, which
    // ray_capsule tests itself.
    if (!(qa > kTiny && disc >= 0)) return std::nullopt;
    const float t = (-qb - std::sqrt(disc)) / qa;
    const float along = glm::dot(m + d * t, u);
    // The quadratic is for an endless cylinder, so hits beyond either end of the segment are
    // dropped and left to the end spheres.
    if (!(t >= 0 && along >= 0 && along <= len && t < best)) return std::nullopt;
    return RayShapeHit{t, normalized(o + d * t - (s.a + u * along))};
}

std::optional<RayShapeHit> ray_capsule(const WorldShape& s, Vec3 o, Vec3 d, float max_distance) {
    RayShapeHit best{std::numeric_limits<float>::max(), Vec3(0)};
    for (Vec3 end : {s.a, s.b}) {
        if (auto t = ray_sphere(o, d, end, s.radius); t && *t < best.distance) {
            best = {*t, normalized(o + d * *t - end)};
        }
    }
    if (const auto side = ray_capsule_side(s, o, d, best.distance)) best = *side;
    // The limit is applied once, to the nearest of the three candidates. A complete miss leaves
    // the distance at the float maximum, which any smaller limit rejects.
    if (best.distance > max_distance) return std::nullopt;
    return best;
}

std::optional<RayShapeHit> ray_plane(const WorldShape& s, Vec3 o, Vec3 d, float max_distance) {
    const Vec3 n = s.axis[1];
    const float side = glm::dot(o - s.center, n);
    const float approach = glm::dot(d, n);
    // Rays from beneath, parallel to the plane or heading away from it all miss.
    if (side < 0 || approach >= -kTiny) return std::nullopt;  // one-sided
    const float t = -side / approach;
    if (t > max_distance) return std::nullopt;
    if (!s.unbounded()) {
        const Vec3 rel = o + d * t - s.center;
        if (std::fabs(glm::dot(rel, s.axis[0])) > s.half.x ||
            std::fabs(glm::dot(rel, s.axis[2])) > s.half.z) {
            return std::nullopt;
        }
    }
    return RayShapeHit{t, n};
}

}  // namespace

std::optional<RayShapeHit> ray_hit(const WorldShape& s, Vec3 o, Vec3 d, float max_distance) {
    // The routines below clamp a negative entry distance to 0 or look only for the near surface,
    // so an inside start has to be ruled out first. Planes contain nothing, and ray_plane checks
    // the side itself.
    if (contains(s, o)) return std::nullopt;
    switch (s.kind) {
        case Kind::Box:
            return ray_box(s, o, d, max_distance);
        case Kind::Sphere:
            return ray_ball(s, o, d, max_distance);
        case Kind::Capsule:
            return ray_capsule(s, o, d, max_distance);
        case Kind::Plane:
            return ray_plane(s, o, d, max_distance);
        case Kind::Ground: {
            const auto g = s.ground->ray(o, d, max_distance);
            if (!g) return std::nullopt;
            return RayShapeHit{g->distance, g->normal};
        }
    }
    return std::nullopt;
}

}  // namespace host
