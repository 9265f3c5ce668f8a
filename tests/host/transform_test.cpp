/*
 * Checks object transforms: parenting, Euler angles, facing and movement. Each test builds its own
 * World and creates objects straight in its scene, without loading one or stepping a frame, so a
 * change has to show in the very next read. Results are compared through expect_near, which allows
 * for float rounding on each axis.
 */
#include <gtest/gtest.h>

#include "host/world.h"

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
    // Parenting kept the player 2 along x and 1 up from the jeep, so moving the jeep to x = 20
    // puts the player at 22.
    expect_near(player.transform().position(), {22, 1, 5});
    EXPECT_EQ(&jeep.child(0), &player);
}

TEST(Transform, EulerAnglesReadBackInTheirRangeAndYawTurnsForwardTowardX) {
    host::World world;
    auto& o = world.scene().create_object("O");
    struct Case {
        host::Vec3 set, read;
    };
    // Angles read back between 0 and 360: -17.085 becomes 342.915 and 370 becomes 10.
    const Case cases[] = {{{0, 90, 0}, {0, 90, 0}},     {{0, -17.085f, 0}, {0, 342.915f, 0}},
                          {{30, 45, 10}, {30, 45, 10}}, {{-20, 0, 0}, {340, 0, 0}},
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
    // Rolled 90 degrees about z, the object's own up axis points along world -x.
    o.transform().translate({0, 1, 0});
    expect_near(o.transform().position(), {-1, 0, 0});
}

}  // namespace
