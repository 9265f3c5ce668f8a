// The navigation mesh on its own: tiles taken as they are and voxelised ones
// joining up, what blocks, and input that must neither crash nor hang.
#include "host/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using host::Vec3;

// A level rectangle given by its full sizes, which the mesh's input holds as halves. Sizes are
// passed on unchecked, so the bad input test can use it for zero, negative and infinite ones.
host::WalkableRect flat(Vec3 centre, float size_x, float size_z, int kind = 0) {
    host::WalkableRect r;
    r.center = centre;
    r.half_x = size_x / 2;
    r.half_z = size_z / 2;
    r.kind = kind;
    return r;
}

// Takes the full size and halves it; the axes keep their defaults.
host::WorldShape box(Vec3 centre, Vec3 size) {
    host::WorldShape s;
    s.kind = host::WorldShape::Kind::Box;
    s.center = centre;
    s.half = size / 2.f;
    return s;
}

// Every bit set, so a query leaves out no kind of ground.
constexpr std::uint32_t kAll = 0xffffffffu;

TEST(NavMesh, OpenGroundIsTakenAsItIsAndItsEdgesAreExact) {
    host::NavMesh mesh;
    ASSERT_TRUE(mesh.build({flat({3, 1, -2}, 100, 70)}, {}));
    EXPECT_EQ(mesh.stats().exact_tiles, mesh.stats().tiles);
    // Both sides are rounded up: 100 / 32 needs 4 tiles and 70 / 32 needs 3.
    EXPECT_EQ(mesh.stats().tiles, 4 * 3);  // 100 × 70 in tiles of 32
    // The ground reaches from 3 - 50 to 3 + 50 along x, so the nearest point is at x 53 on the
    // ground's height of 1. An open edge is neither pulled in by the agent's radius nor rounded to
    // a voxel.
    const auto edge = mesh.nearest({60, 1.5f, 0}, Vec3(10), kAll);
    ASSERT_TRUE(edge.has_value());
    EXPECT_NEAR(glm::length(edge->point - Vec3(53, 1, 0)), 0, 1e-3f);
}

TEST(NavMesh, VoxelisedTilesJoinTheTilesTakenAsTheyAre) {
    // A rock in one corner of a wide field: the tile round it is voxelised,
    // the rest are not, and legs through it that miss the rock are straight.
    host::NavMesh mesh;
    ASSERT_TRUE(mesh.build({flat(Vec3(0), 200, 200)}, {box({-90, 1, -90}, {4, 2, 4})}));
    // Tiles of both sorts must be present, or the legs below would cross no join between them.
    EXPECT_GT(mesh.stats().exact_tiles, 0);
    EXPECT_LT(mesh.stats().exact_tiles, mesh.stats().tiles);
    struct Leg {
        Vec3 from, to;
    };
    // The rock covers -92 to -88 on both axes. The first two legs pass 8 units from its faces, and
    // the third cuts the field's corner diagonally, also clear of it.
    for (const Leg leg : {Leg{{-99, 0, -80}, {99, 0, -80}}, Leg{{-80, 0, -99}, {-80, 0, 99}},
                          Leg{{-99, 0, -60}, {-60, 0, -99}}}) {
        const auto from = mesh.nearest(leg.from, Vec3(1), kAll);
        const auto to = mesh.nearest(leg.to, Vec3(1), kAll);
        ASSERT_TRUE(from && to);
        std::vector<Vec3> corners;
        // Starts out true, so the path call itself has to set it to false.
        bool partial = true;
        ASSERT_TRUE(mesh.path(*from, *to, kAll, corners, partial));
        EXPECT_FALSE(partial);
        // The corners leave out the start, so a single straight leg is just its end point.
        ASSERT_EQ(corners.size(), 1u) << "open ground is crossed in one leg";
        EXPECT_NEAR(glm::length(corners.back() - leg.to), 0, 1e-3f);
    }
}

TEST(NavMesh, WhatBlocksIsCutOutWithAnAgentsClearance) {
    host::NavMesh mesh;
    ASSERT_TRUE(mesh.build({flat(Vec3(0), 40, 40)}, {box({0, 1, 0}, {4, 2, 4})}));
    EXPECT_FALSE(mesh.nearest({0, 0, 0}, Vec3(1), kAll).has_value());  // under the rock
    // The earlier search reached 1 unit, still within the rock's half width of 2. This one reaches
    // past the rock and its clearance.
    const auto beside = mesh.nearest({0, 0, 0}, Vec3(4), kAll);
    ASSERT_TRUE(beside.has_value());
    // The distance from the middle of a square block, measured along the axis where the point is
    // furthest out: 2 is the rock's face, and the rest is clearance. The bounds allow one voxel
    // less and two more.
    const float off = std::max(std::fabs(beside->point.x), std::fabs(beside->point.z));
    EXPECT_GE(off, 2 + host::NavMesh::kAgentRadius - host::NavMesh::kCell);
    EXPECT_LE(off, 2 + host::NavMesh::kAgentRadius + 2 * host::NavMesh::kCell);
    // A rock high above the heads of agents blocks nothing.
    ASSERT_TRUE(mesh.build({flat(Vec3(0), 40, 40)}, {box({0, 10, 0}, {4, 2, 4})}));
    // The rock now hangs from 9 to 11 above the ground. Building again on the same mesh replaces
    // what the first build cut out.
    EXPECT_TRUE(mesh.nearest({0, 0, 0}, Vec3(0.5f), kAll).has_value());
}

// A standing post of scenery: a capsule from the ground up to 3.
host::WorldShape post(float x, float z, float radius) {
    host::WorldShape s;
    s.kind = host::WorldShape::Kind::Capsule;
    s.radius = radius;
    // A capsule's end points are the centres of its round caps, so they sit one radius in from the
    // ground and from the top. The radius has to stay below 1.5 to keep them in this order.
    s.a = {x, radius, z};
    s.b = {x, 3 - radius, z};
    s.center = (s.a + s.b) / 2.f;
    return s;
}

float segment_distance(host::Vec2 p, host::Vec2 a, host::Vec2 b) {
    const host::Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // The projection is clamped to the segment's ends: for a segment from (0, 0) to (10, 0) and
    // the point (13, 4), t is held at 1 and the distance is 5. A segment of no length is treated
    // as the point a.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + t * ab));
}

TEST(NavMesh, SceneryIsCutFromPlainTilesWithTheClearanceAndTheRestStaysJoined) {
    // Posts of many sizes over three by three tiles: some on the tiles' seams,
    // two overlapping, the rest spread by a fixed sequence.
    std::vector<host::WorldShape> posts{post(-16, 3, 0.6f), post(5, 16, 0.3f), post(-16, -16, 0.8f),
                                        post(30, 30, 1), post(31, 30.5f, 0.7f)};
    unsigned state = 12345;
    const auto next = [&](float low, float high) {
        // Unsigned arithmetic wraps round, so the generator gives the same sequence on each run.
        // The next line uses 16 of its middle bits, and dividing by 65535 lets both ends of the
        // range come up.
        state = state * 1103515245u + 12345u;
        return low + (high - low) * static_cast<float>((state >> 8) & 0xffff) / 65535.f;
    };
    while (posts.size() < 45) posts.push_back(post(next(-46, 46), next(-46, 46), next(0.1f, 1)));
    host::NavMesh mesh;
    // Scenery goes in as the third argument, apart from the blockers that have their tiles
    // voxelised. 96 / 32 gives 3 tiles a side with seams at -16 and 16; the post at (-16, -16)
    // stands where four tiles meet.
    ASSERT_TRUE(mesh.build({flat(Vec3(0), 96, 96)}, {}, posts));
    EXPECT_EQ(mesh.stats().exact_tiles, mesh.stats().tiles) << "scenery voxelises nothing";
    EXPECT_EQ(mesh.stats().tiles, 9);

    // How far a ground point is from the nearest post's clearance circle, and
    // whether it is outside the octagons drawn round those circles.
    const float octagon = 1 / std::cos(glm::pi<float>() / 8);
    const auto clear_of = [&](host::Vec2 p, float& least) {
        least = std::numeric_limits<float>::max();
        bool outside = true;
        for (const host::WorldShape& s : posts) {
            const float d = glm::length(p - host::Vec2(s.a.x, s.a.z));
            least = std::min(least, d - s.radius - host::NavMesh::kAgentRadius);
            outside = outside && d > (s.radius + host::NavMesh::kAgentRadius) * octagon + 0.05f;
        }
        return outside;
    };
    std::vector<Vec3> open;
    int on_mesh = 0;
    // About 260 by 234 points, some 60,800 in all, with uneven steps that do not line up with the
    // tiles.
    for (float x = -47.9f; x < 48; x += 0.37f) {
        for (float z = -47.9f; z < 48; z += 0.41f) {
            const auto spot = mesh.nearest({x, 0, z}, Vec3(0.01f, 1, 0.01f), kAll);
            // The search box still finds ground up to 0.01 away, so the point also has to come
            // back practically unmoved to count as on the mesh.
            const bool on = spot && std::hypot(spot->point.x - x, spot->point.z - z) < 1e-3f;
            float least = 0;
            const bool outside = clear_of({x, z}, least);
            if (on) {
                ++on_mesh;
                EXPECT_GE(least, -1e-3f)
                    << "walkable within a post's clearance at " << x << ", " << z;
            }
            if (outside) {
                EXPECT_TRUE(on) << "open ground cut away at " << x << ", " << z;
                // Thins the open points out to a scattered few, 400 at most, for the path checks.
                if (open.size() < 400 && static_cast<int>(x * 7 + z * 3) % 11 == 0) {
                    open.emplace_back(x, 0, z);
                }
            }
        }
    }
    EXPECT_GT(on_mesh, 50000);
    // Any open point reaches any other, by legs that keep every post's clearance.
    ASSERT_GT(open.size(), 100u);
    for (std::size_t i = 0; i + 1 < open.size(); i += 2) {
        // Points were gathered by rising x, so the first is paired with the last, right across the
        // field. Pairs draw closer towards the middle and then run the other way.
        const Vec3 from = open[i], to = open[open.size() - 1 - i];
        const auto a = mesh.nearest(from, Vec3(0.1f), kAll);
        const auto b = mesh.nearest(to, Vec3(0.1f), kAll);
        ASSERT_TRUE(a && b);
        std::vector<Vec3> corners;
        bool partial = true;
        ASSERT_TRUE(mesh.path(*a, *b, kAll, corners, partial));
        EXPECT_FALSE(partial) << "from " << from.x << ", " << from.z << " to " << to.x << ", "
                              << to.z;
        // The first leg starts at the path's start, which the corners do not hold.
        Vec3 last = a->point;
        for (const Vec3& c : corners) {
            for (const host::WorldShape& s : posts) {
                const float d = segment_distance({s.a.x, s.a.z}, {last.x, last.z}, {c.x, c.z});
                EXPECT_GE(d, s.radius + host::NavMesh::kAgentRadius - 0.02f)
                    << "a leg cuts a post's clearance";
            }
            last = c;
        }
    }
}

TEST(NavMesh, BadInputBuildsNothingOrSomethingAndQueriesStayBounded) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<host::WalkableRect> rects;
        bool builds;
    };
    // Rectangles with no size, non-finite numbers or a kind beyond the 32 bits of a mask are
    // dropped, which leaves nothing to build from. Huge or distant ground that is finite still has
    // to give a mesh.
    const Case cases[] = {
        {"nothing", {}, false},
        {"without size", {flat(Vec3(0), 0, 10), flat(Vec3(0), 10, -1)}, false},
        {"not finite", {flat(Vec3(nan, 0, 0), 10, 10), flat(Vec3(0), inf, 10)}, false},
        {"an unknown kind", {flat(Vec3(0), 10, 10, 40)}, false},
        {"enormous", {flat(Vec3(0), 1e9f, 1e9f)}, true},
        {"far away", {flat(Vec3(5e6f, 0, 5e6f), 10, 10)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::NavMesh mesh;
        EXPECT_EQ(mesh.build(c.rects, {}), c.builds);
        EXPECT_EQ(mesh.empty(), !c.builds);
        // Queries anywhere, even absurd ones, answer.
        for (const Vec3 at : {Vec3(0), Vec3(1e30f), Vec3(nan), Vec3(-1e20f, 0, 1e20f)}) {
            // The results are ignored: what counts is that the calls return.
            mesh.nearest(at, Vec3(1e30f), kAll);
            mesh.nearest_anywhere(at, kAll);
        }
        if (c.builds) {
            // The cases that build have a rectangle, so front() has something to return.
            const Vec3 centre = c.rects.front().center;
            EXPECT_TRUE(mesh.nearest_anywhere(centre + Vec3(0, 0, 1), kAll).has_value());
        }
    }
}

}  // namespace
