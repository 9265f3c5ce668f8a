/*
 * Exercises placement in a hierarchy: parents and children, conversions between local and world
 * space, Euler angles, and moves along an object's own axes. Each test builds a small world,
 * changes one or more transforms and compares the result with values worked out by hand. The last
 * test instead compares two chains of objects, one read before the change and one not, to show
 * that remembered world values never go stale.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "host/core/world.h"

namespace {

// The tolerance is absolute and applies to each component separately, so it suits the small
// coordinates used here.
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

    // By default the child keeps its place in the world and its local values are recomputed.
    // Afterwards it follows the parent: the jeep moves 10 along x, taking the player from 12 to
    // 22.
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

    // The local offset of 1 along z is doubled by the base's scale and turned onto world x, giving
    // 10 + 2 = 12.
    expect_near(arm.transform().position(), {12, 0, 0});
    expect_near(arm.transform().world_scale(), {2, 6, 2});
    expect_near(arm.transform().forward(), {1, 0, 0});
    // Both scales act on the point's height: 1 * 3 * 2 = 6. The x of 12 is the arm's own position.
    expect_near(arm.transform().to_world_point({0, 1, 0}), {12, 6, 0});
    const host::Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
    for (const host::Vec3& p : points) {
        // Going out and back must undo scale, turn and offset of both levels, in reverse order.
        expect_near(arm.transform().to_local_point(arm.transform().to_world_point(p)), p);
    }

    // Setting a world position through the parents lands there.
    arm.transform().set_position({10, 4, -2});
    expect_near(arm.transform().position(), {10, 4, -2});
    // The target lies (0, 4, -2) from the base. The quarter turn puts the base's own x along world
    // -z, so -2 in z is +2 along local x, and halving for the scale gives 1, 2 and 0.
    expect_near(arm.transform().local_position(), {1, 2, 0});
}

TEST(Transform, ReparentingKeepsWorldScaleOrTheLocalValuesAndRefusesCycles) {
    host::World world;
    auto& big = world.scene().create_object("Big");
    big.transform().set_local_scale({4, 4, 4});
    big.transform().set_position({0, 10, 0});
    auto& item = world.scene().create_object("Item");
    item.transform().set_position({2, 10, 0});

    // World size 1 under a parent scaled by 4 needs a local scale of 1 / 4, and the distance of 2
    // along x becomes 2 / 4 = 0.5.
    item.set_parent(&big);
    expect_near(item.transform().world_scale(), {1, 1, 1});
    expect_near(item.transform().local_scale(), {0.25f, 0.25f, 0.25f});
    expect_near(item.transform().local_position(), {0.5f, 0, 0});

    // Passing false skips that recomputation, so the object jumps in the world: its local 0.5 is
    // now its world x, and it keeps its quarter size.
    item.set_parent(nullptr, false);  // the local values stay and now count from the root
    expect_near(item.transform().position(), {0.5f, 0, 0});
    expect_near(item.transform().local_scale(), {0.25f, 0.25f, 0.25f});

    item.set_parent(&big);
    // The call is refused without an error result, and both links stay as they were. Accepting it
    // would make any walk up the parents endless.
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
    // Angles read back between 0 and 360: -17.085 returns as 342.915, -20 as 340 and 370 as 10.
    // Callers that compare with negative angles have to convert first.
    const Case cases[] = {{{0, 90, 0}, {0, 90, 0}},
                          {{0, -17.085f, 0}, {0, 342.915f, 0}},
                          {{30, 45, 10}, {30, 45, 10}},
                          {{-20, 0, 0}, {340, 0, 0}},
                          {{0, 0, 370}, {0, 0, 10}}};
    for (const auto& c : cases) {
        o.transform().set_local_euler_angles(c.set);
        // The tolerance is wider than usual because the angles are rebuilt from a rotation, which
        // costs some precision.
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
    // forward() has unit length, so the direction (0, 5, 5) is compared as normalized (0, 1, 1). A
    // look that only turned sideways would leave y at 0.
    expect_near(o.transform().forward(), host::normalized(host::Vec3{0, 1, 1}));
}

TEST(Transform, TranslateMovesAlongOwnAxes) {
    host::World world;
    auto& o = world.scene().create_object("Text");
    // A quarter turn about z swings the object's own up axis onto world -x, so one unit up ends at
    // (-1, 0, 0).
    o.transform().set_euler_angles({0, 0, 90});
    o.transform().translate({0, 1, 0});
    expect_near(o.transform().position(), {-1, 0, 0});
}

// Every way of changing a placement, applied to the top of a chain of three
// whose world values were read (and so cached) first: the bottom's world
// values must then be exactly those of a twin chain built with the final
// local values and never read before, and only the changed object and its
// descendants count a move.
TEST(Transform, CachedWorldValuesFollowEveryChangeOfAnAncestor) {
    struct Case {
        const char* name;
        // Gets the top of a chain and a separate object; only the set_parent case uses the second,
        // as the new parent. That case keeps the local values, because keeping the world placement
        // would leave nothing to move.
        std::function<void(host::GameObject& top, host::GameObject& spare)> change;
    };
    const Case cases[] = {
        {"set_position",
         [](auto& top, auto&) {
             top.transform().set_position({3, -2, 7});
         }},
        {"set_local_position",
         [](auto& top, auto&) {
             top.transform().set_local_position({-1, 4, 2});
         }},
        {"set_rotation",
         [](auto& top, auto&) {
             top.transform().set_rotation(host::from_euler({10, 70, 0}));
         }},
        {"set_local_rotation",
         [](auto& top, auto&) {
             top.transform().set_local_rotation(host::from_euler({0, -35, 20}));
         }},
        {"set_euler_angles",
         [](auto& top, auto&) {
             top.transform().set_euler_angles({0, 45, 0});
         }},
        {"set_local_euler_angles",
         [](auto& top, auto&) {
             top.transform().set_local_euler_angles({30, 0, 0});
         }},
        {"set_local_scale",
         [](auto& top, auto&) {
             top.transform().set_local_scale({2, 1, 3});
         }},
        {"rotate",
         [](auto& top, auto&) {
             top.transform().rotate({0, 15, 5});
         }},
        {"translate",
         [](auto& top, auto&) {
             top.transform().translate({1, 0, 2});
         }},
        {"translate_world",
         [](auto& top, auto&) {
             top.transform().translate_world({0, 3, -1});
         }},
        {"look_at",
         [](auto& top, auto&) {
             top.transform().look_at({5, 1, 9});
         }},
        {"set_parent", [](auto& top, auto& spare) { top.set_parent(&spare, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::World world;
        host::Scene& scene = world.scene();
        // Builds the same objects for either prefix and returns them as spare, top, middle,
        // bottom, the order behind the indexes 0 to 3 below. Turns and uneven scales at several
        // levels make a missed update visible in the result.
        auto build = [&](const char* prefix) {
            auto& spare = scene.create_object(std::string(prefix) + "Spare");
            spare.transform().set_position({-4, 1, 6});
            spare.transform().set_euler_angles({0, 120, 0});
            auto& top = scene.create_object(std::string(prefix) + "Top");
            top.transform().set_position({1, 2, 3});
            top.transform().set_euler_angles({0, 30, 10});
            top.transform().set_local_scale({1.5f, 1, 0.5f});
            auto& middle = top.create_child("Middle");
            middle.transform().set_local_position({0, 1, 4});
            middle.transform().set_local_euler_angles({0, -60, 0});
            auto& bottom = middle.create_child("Bottom");
            bottom.transform().set_local_position({2, 0, -1});
            bottom.transform().set_local_scale({1, 2, 1});
            return std::array<host::GameObject*, 4>{&spare, &top, &middle, &bottom};
        };
        const auto cached = build("Cached");
        // Reading each position makes the chain compute and remember its world values, the state
        // that the change must then invalidate. The cast marks the result as unused on purpose.
        for (host::GameObject* o : cached) (void)o->transform().position();
        // The counters are noted after all setup and reading, so a later difference comes from the
        // change alone.
        const std::uint32_t spare_moves = cached[0]->transform().moves();
        const std::uint32_t bottom_moves = cached[3]->transform().moves();
        c.change(*cached[1], *cached[0]);

        const auto twin = build("Twin");
        c.change(*twin[1], *twin[0]);
        const host::Transform& a = cached[3]->transform();
        const host::Transform& b = twin[3]->transform();
        // Compared without a tolerance: both chains hold the same local values and go through the
        // same arithmetic, so even a last-digit difference would point to a stale value.
        EXPECT_EQ(a.position(), b.position());
        EXPECT_EQ(a.rotation(), b.rotation());
        EXPECT_EQ(a.world_scale(), b.world_scale());
        // Also ties the bottom to its direct parent, so the two agree with each other and not just
        // with the twin.
        EXPECT_EQ(a.position(), cached[2]->transform().to_world_point(a.local_position()));
        // Checks only that the counter differs, since one change may count as more than one move.
        // The spare's must stay equal even where it becomes the parent, because gaining a child
        // does not move it.
        EXPECT_NE(a.moves(), bottom_moves);
        EXPECT_EQ(cached[0]->transform().moves(), spare_moves);
    }
}

}  // namespace
