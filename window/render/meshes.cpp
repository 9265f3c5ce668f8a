/*
 * Computes the triangles of the look shapes and packs them for indexed drawing. unit_mesh() picks
 * a builder by shape number; the builders append loose corners through add(), add_triangle() and
 * add_quad(). coarser() turns a shape and a level into the number of a simpler one that
 * unit_mesh() accepts too, and index_mesh() folds equal corners together. Nothing is kept between
 * calls.
 */
#include "window/render/meshes.h"

#include <cmath>
#include <cstring>
#include <map>

#include "host/core/math.h"

namespace window {
namespace {

using host::Vec3;

// Rounds of the curved shapes: enough to read as round at a phone's size, few enough for
// thousands of animals on a software rasteriser.
constexpr int kSides = 12;
constexpr int kRings = 8;
constexpr float kPi = 3.14159265358979f;

void add(std::vector<Vertex>& out, Vec3 p, Vec3 n) {
    out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
}

void add_triangle(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    add(out, a, n);
    add(out, b, n);
    add(out, c, n);
}

// The corners go round the rim from a to d. Both triangles repeat a and c exactly, so index_mesh()
// can merge them.
void add_quad(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    add_triangle(out, a, b, c, n);
    add_triangle(out, a, c, d, n);
}

// For axis 1 and sign 1 the face's centre is (0, 0.5, 0), u runs along z and v along x. u and v do
// not change with the sign, so opposite faces wind opposite ways seen from outside, and drawing
// must not cull by winding.
std::vector<Vertex> box() {
    std::vector<Vertex> out;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.f, 1.f}) {
            Vec3 n{0};
            n[axis] = sign;
            Vec3 u{0}, v{0};
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            const Vec3 c = n * 0.5f;
            add_quad(out, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return out;
}

// `rings` must be even: rounded() parts the halves at rings / 2, which is the equator only then.
struct Rounds {
    int sides = kSides, rings = kRings;
};

// Ring 0 is the top pole and ring `r.rings` the bottom one. The point has length 1, so it serves
// as the normal as well.
Vec3 on_sphere(int ring, int side, Rounds r = {}) {
    const float theta = kPi * static_cast<float>(ring) / static_cast<float>(r.rings);
    const float phi = 2 * kPi * static_cast<float>(side) / static_cast<float>(r.sides);
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

// A sphere of diameter 1 whose upper half is raised by `lift` and lower half lowered by it:
// lift 0 is a sphere, a capsule's caps are the halves of one.
std::vector<Vertex> rounded(float radius, float lift, Rounds r = {}) {
    std::vector<Vertex> out;
    const int kRings = r.rings, kSides = r.sides;
    for (int ring = 0; ring < kRings; ++ring) {
        for (int side = 0; side < kSides; ++side) {
            const Vec3 n[4] = {on_sphere(ring, side, r), on_sphere(ring + 1, side, r),
                               on_sphere(ring + 1, side + 1, r), on_sphere(ring, side + 1, r)};
            Vec3 p[4];
            for (int i = 0; i < 4; ++i) {
                p[i] = n[i] * radius;
                // With 8 rings, bands 0 to 3 go up and 4 to 7 down, so the equator comes out at
                // both +lift and -lift with a gap between.
                p[i].y += (ring < kRings / 2 ? lift : -lift);
            }
            add(out, p[0], n[0]);
            add(out, p[1], n[1]);
            add(out, p[2], n[2]);
            add(out, p[0], n[0]);
            add(out, p[2], n[2]);
            add(out, p[3], n[3]);
        }
    }
    if (lift > 0) {
        // The straight middle between the two caps.
        for (int side = 0; side < kSides; ++side) {
            const Vec3 a = on_sphere(kRings / 2, side, r), b = on_sphere(kRings / 2, side + 1, r);
            add_quad(out, a * radius + Vec3{0, -lift, 0}, b * radius + Vec3{0, -lift, 0},
                     b * radius + Vec3{0, lift, 0}, a * radius + Vec3{0, lift, 0}, a);
        }
    }
    return out;
}

// A cylinder (top radius 0.5) or cone (top radius 0) of height 1 standing on its centre.
std::vector<Vertex> tapered(float top_radius, int kSides = 12) {
    std::vector<Vertex> out;
    const float bottom = 0.5f;
    const float slope = bottom - top_radius;  // the side normal leans up by this much
    for (int side = 0; side < kSides; ++side) {
        const float a = 2 * kPi * static_cast<float>(side) / kSides;
        const float b = 2 * kPi * static_cast<float>(side + 1) / kSides;
        const Vec3 da{std::cos(a), 0, std::sin(a)}, db{std::cos(b), 0, std::sin(b)};
        // On a cone the slope is 0.5, so a side facing x leans to (1, 0.5, 0) before normalising,
        // at right angles to its edge from (0.5, -0.5) to (0, 0.5).
        const Vec3 na = glm::normalize(da + Vec3{0, slope, 0});
        const Vec3 nb = glm::normalize(db + Vec3{0, slope, 0});
        const Vec3 a0 = da * bottom + Vec3{0, -0.5f, 0}, b0 = db * bottom + Vec3{0, -0.5f, 0};
        const Vec3 a1 = da * top_radius + Vec3{0, 0.5f, 0};
        const Vec3 b1 = db * top_radius + Vec3{0, 0.5f, 0};
        add(out, a0, na);
        add(out, b0, nb);
        add(out, b1, nb);
        add(out, a0, na);
        add(out, b1, nb);
        add(out, a1, na);
        add_triangle(out, Vec3{0, -0.5f, 0}, b0, a0, Vec3{0, -1, 0});
        if (top_radius > 0) add_triangle(out, Vec3{0, 0.5f, 0}, a1, b1, Vec3{0, 1, 0});
    }
    return out;
}

std::vector<Vertex> plane() {
    std::vector<Vertex> out;
    add_quad(out, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f},
             {0, 1, 0});
    return out;
}

std::vector<Vertex> capsule(Rounds r) {
    // Round caps at a height of twice the diameter; other proportions stretch them.
    std::vector<Vertex> out = rounded(0.5f, 0.5f, r);
    // Radius 0.5 plus lift 0.5 spans y from -1 to 1; halving brings the height to 1.
    for (Vertex& v : out) v.position[1] *= 0.5f;
    return out;
}

// A sphere takes sides x rings x 2 triangles: 48 for kLow and 16 for kTiny, against 192 at 12 by
// 8.
constexpr Rounds kLow{6, 4}, kTiny{4, 2};

}  // namespace

host::Look::Shape coarser(host::Look::Shape shape, int level) {
    if (level <= 0) return shape;
    // The tiny shapes must keep the order of the low ones, as one step serves all three: 9 - 6 =
    // 3, so a cone at level 2 gives 8 + 3 = 11, kConeTiny.
    const int step = level >= 2 ? kSphereTiny - kSphereLow : 0;
    switch (shape) {
        case host::Look::sphere:
            return static_cast<host::Look::Shape>(kSphereLow + step);
        case host::Look::capsule:
            return static_cast<host::Look::Shape>(kCapsuleLow + step);
        case host::Look::cone:
            return static_cast<host::Look::Shape>(kConeLow + step);
        default:
            return shape;
    }
}

namespace {
std::vector<Vertex> coarse_mesh(int shape) {
    switch (shape) {
        case kSphereLow:
            return rounded(0.5f, 0, kLow);
        case kCapsuleLow:
            return capsule(kLow);
        case kConeLow:
            return tapered(0, kLow.sides);
        case kSphereTiny:
            return rounded(0.5f, 0, kTiny);
        case kCapsuleTiny:
            return capsule(kTiny);
        case kConeTiny:
            return tapered(0, kTiny.sides);
        default:
            return {};
    }
}
}  // namespace

std::vector<Vertex> unit_mesh(host::Look::Shape shape) {
    if (static_cast<int>(shape) >= kLookShapeCount) return coarse_mesh(shape);
    switch (shape) {
        case host::Look::box:
            return box();
        case host::Look::sphere:
            return rounded(0.5f, 0);
        case host::Look::capsule:
            return capsule({});
        case host::Look::cylinder:
            return tapered(0.5f);
        case host::Look::cone:
            return tapered(0);
        case host::Look::plane:
            return plane();
    }
    return {};
}

// A box's 36 corners become 24 vertices, since faces that meet at a corner differ in normal.
// Indices have 16 bits, so a mesh may hold at most 65,536 distinct vertices.
IndexedMesh index_mesh(const std::vector<Vertex>& triangles) {
    IndexedMesh out;
    // Keyed by the exact bits: only corners computed alike are the same corner.
    std::map<std::array<float, 6>, unsigned short> seen;
    for (const Vertex& v : triangles) {
        std::array<float, 6> key;
        std::memcpy(key.data(), &v, sizeof key);
        // The size before the push is the index a new vertex gets; for a corner seen before, the
        // stored index stands. Keys compare as float values, so 0 and -0 count as equal.
        auto [it, fresh] = seen.try_emplace(key, static_cast<unsigned short>(out.vertices.size()));
        if (fresh) out.vertices.push_back(v);
        out.indices.push_back(it->second);
    }
    return out;
}

}  // namespace window
