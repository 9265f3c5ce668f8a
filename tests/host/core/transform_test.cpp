#include <gtest/gtest.h>

#include "host/core/world.h"

namespace {

void expect_near(host::Vec3 a, host::Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Transform, ReparentingKeepsWorldPlacementAndThenRidesAlong) {
    host::World world;
    auto& jeep = world.scene().create_object("JeepMover");
    jeep.transform().set_position({10, 0, 5});
    jeep.transform().set_euler_angles({0, 90, 0});
    auto& player = world.scene().create_object("Fps_Player");
    player.transform().set_position({12, 1, 5});

    player.set_parent(&jeep);
    expect_near(player.transform().position(), {12, 1, 5});
    jeep.transform().set_position({20, 0, 5});
    expect_near(player.transform().position(), {22, 1, 5});
    EXPECT_EQ(&jeep.child(0), &player);
}

TEST(Transform, PointsAndPlacementGoThroughScaledAndTurnedParents) {
    host::World world;
    auto& base = world.scene().create_object("Base");
    base.transform().set_position({10, 0, 0});
    base.transform().set_euler_angles({0, 90, 0});  // its +z points along world +x
    base.transform().set_local_scale({2, 2, 2});
    auto& arm = base.create_child("Arm");
    arm.transform().set_local_position({0, 0, 1});
    arm.transform().set_local_scale({1, 3, 1});

    expect_near(arm.transform().position(), {12, 0, 0});
    expect_near(arm.transform().world_scale(), {2, 6, 2});
    expect_near(arm.transform().forward(), {1, 0, 0});
    expect_near(arm.transform().to_world_point({0, 1, 0}), {12, 6, 0});
    const host::Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
    for (const host::Vec3& p : points) {
        expect_near(arm.transform().to_local_point(arm.transform().to_world_point(p)), p);
    }

    // Setting a world position through the parents lands there.
    arm.transform().set_position({10, 4, -2});
    expect_near(arm.transform().position(), {10, 4, -2});
    expect_near(arm.transform().local_position(), {1, 2, 0});
}

TEST(Transform, ReparentingKeepsWorldScaleOrTheLocalValuesAndRefusesCycles) {
    host::World world;
    auto& big = world.scene().create_object("Big");
    big.transform().set_local_scale({4, 4, 4});
    big.transform().set_position({0, 10, 0});
    auto& item = world.scene().create_object("Item");
    item.transform().set_position({2, 10, 0});

    item.set_parent(&big);
    expect_near(item.transform().world_scale(), {1, 1, 1});
    expect_near(item.transform().local_scale(), {0.25f, 0.25f, 0.25f});
    expect_near(item.transform().local_position(), {0.5f, 0, 0});

    item.set_parent(nullptr, false);  // the local values stay and now count from the root
    expect_near(item.transform().position(), {0.5f, 0, 0});
    expect_near(item.transform().local_scale(), {0.25f, 0.25f, 0.25f});

    item.set_parent(&big);
    big.set_parent(&item);  // would make the parent its own descendant
    EXPECT_EQ(big.parent(), nullptr);
    EXPECT_EQ(item.parent(), &big);
}

TEST(Transform, EulerAnglesReadBackInTheirRangeAndYawTurnsForwardTowardX) {
    host::World world;
    auto& o = world.scene().create_object("O");
    struct Case {
        host::Vec3 set, read;
    };
    const Case cases[] = {{{0, 90, 0}, {0, 90, 0}},
                          {{0, -17.085f, 0}, {0, 342.915f, 0}},
                          {{30, 45, 10}, {30, 45, 10}},
                          {{-20, 0, 0}, {340, 0, 0}},
                          {{0, 0, 370}, {0, 0, 10}}};
    for (const auto& c : cases) {
        o.transform().set_local_euler_angles(c.set);
        expect_near(o.transform().local_euler_angles(), c.read, 2e-3f);
    }
    o.transform().set_local_euler_angles({0, 90, 0});
    expect_near(o.transform().forward(), {1, 0, 0});
}

TEST(Transform, LookAtPointsForwardAtTheTargetPitchIncluded) {
    host::World world;
    auto& o = world.scene().create_object("Predator");
    o.transform().set_position({0, 0, 0});
    o.transform().look_at({0, 5, 5});
    expect_near(o.transform().forward(), host::normalized(host::Vec3{0, 1, 1}));
}

TEST(Transform, TranslateMovesAlongOwnAxes) {
    host::World world;
    auto& o = world.scene().create_object("Text");
    o.transform().set_euler_angles({0, 0, 90});
    o.transform().translate({0, 1, 0});
    expect_near(o.transform().position(), {-1, 0, 0});
}

}  // namespace
