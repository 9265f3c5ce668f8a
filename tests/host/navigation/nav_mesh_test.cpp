// The navigation mesh on its own: tiles taken as they are and voxelised ones
// joining up, what blocks, and input that must neither crash nor hang.
#include "host/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using host::Vec3;

host::WalkableRect flat(Vec3 centre, float size_x, float size_z, int kind = 0) {
    host::WalkableRect r;
    r.center = centre;
    r.half_x = size_x / 2;
    r.half_z = size_z / 2;
    r.kind = kind;
    return r;
}

host::WorldShape box(Vec3 centre, Vec3 size) {
    host::WorldShape s;
    s.kind = host::WorldShape::Kind::Box;
    s.center = centre;
    s.half = size / 2.f;
    return s;
}

constexpr std::uint32_t kAll = 0xffffffffu;

TEST(NavMesh, OpenGroundIsTakenAsItIsAndItsEdgesAreExact) {
    host::NavMesh mesh;
    ASSERT_TRUE(mesh.build({flat({3, 1, -2}, 100, 70)}, {}));
    EXPECT_EQ(mesh.stats().exact_tiles, mesh.stats().tiles);
    EXPECT_EQ(mesh.stats().tiles, 4 * 3);  // 100 × 70 in tiles of 32
    const auto edge = mesh.nearest({60, 1.5f, 0}, Vec3(10), kAll);
    ASSERT_TRUE(edge.has_value());
    EXPECT_NEAR(glm::length(edge->point - Vec3(53, 1, 0)), 0, 1e-3f);
}

TEST(NavMesh, VoxelisedTilesJoinTheTilesTakenAsTheyAre) {
    // A rock in one corner of a wide field: the tile round it is voxelised,
    // the rest are not, and legs through it that miss the rock are straight.
    host::NavMesh mesh;
    ASSERT_TRUE(mesh.build({flat(Vec3(0), 200, 200)}, {box({-90, 1, -90}, {4, 2, 4})}));
    EXPECT_GT(mesh.stats().exact_tiles, 0);
    EXPECT_LT(mesh.stats().exact_tiles, mesh.stats().tiles);
    struct Leg {
        Vec3 from, to;
    };
    for (const Leg leg : {Leg{{-99, 0, -80}, {99, 0, -80}}, Leg{{-80, 0, -99}, {-80, 0, 99}},
                          Leg{{-99, 0, -60}, {-60, 0, -99}}}) {
        const auto from = mesh.nearest(leg.from, Vec3(1), kAll);
        const auto to = mesh.nearest(leg.to, Vec3(1), kAll);
        ASSERT_TRUE(from && to);
        std::vector<Vec3> corners;
        bool partial = true;
        ASSERT_TRUE(mesh.path(*from, *to, kAll, corners, partial));
        EXPECT_FALSE(partial);
        ASSERT_EQ(corners.size(), 1u) << "open ground is crossed in one leg";
        EXPECT_NEAR(glm::length(corners.back() - leg.to), 0, 1e-3f);
    }
}

TEST(NavMesh, WhatBlocksIsCutOutWithAnAgentsClearance) {
    host::NavMesh mesh;
    ASSERT_TRUE(mesh.build({flat(Vec3(0), 40, 40)}, {box({0, 1, 0}, {4, 2, 4})}));
    EXPECT_FALSE(mesh.nearest({0, 0, 0}, Vec3(1), kAll).has_value());  // under the rock
    const auto beside = mesh.nearest({0, 0, 0}, Vec3(4), kAll);
    ASSERT_TRUE(beside.has_value());
    const float off = std::max(std::fabs(beside->point.x), std::fabs(beside->point.z));
    EXPECT_GE(off, 2 + host::NavMesh::kAgentRadius - host::NavMesh::kCell);
    EXPECT_LE(off, 2 + host::NavMesh::kAgentRadius + 2 * host::NavMesh::kCell);
    // A rock high above the heads of agents blocks nothing.
    ASSERT_TRUE(mesh.build({flat(Vec3(0), 40, 40)}, {box({0, 10, 0}, {4, 2, 4})}));
    EXPECT_TRUE(mesh.nearest({0, 0, 0}, Vec3(0.5f), kAll).has_value());
}

TEST(NavMesh, BadInputBuildsNothingOrSomethingAndQueriesStayBounded) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<host::WalkableRect> rects;
        bool builds;
    };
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
            mesh.nearest(at, Vec3(1e30f), kAll);
            mesh.nearest_anywhere(at, kAll);
        }
        if (c.builds) {
            const Vec3 centre = c.rects.front().center;
            EXPECT_TRUE(mesh.nearest_anywhere(centre + Vec3(0, 0, 1), kAll).has_value());
        }
    }
}

}  // namespace
