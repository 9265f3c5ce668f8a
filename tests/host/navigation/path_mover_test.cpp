// The waypoint path mover: order, looping, stopping.
#include "host/navigation/path_mover.h"

#include <gtest/gtest.h>

#include "host/core/reflect.h"
#include "host/test_world.h"

namespace {

using host::Vec3;

// The fixture shares its name with the component, so in these tests the component has to be
// written host::PathMover; a bare PathMover means the fixture.
class PathMover : public WorldTest {
protected:
    // A 10 × 10 square walked at 10 units per second: one lap takes 4 seconds.
    host::PathMover& square(bool loop) {
        load([&](host::Scene& s) {
            auto& m = s.create_object("Shark").add<host::PathMover>();
            m.positions = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
            m.speed = 10;
            m.loop = loop;
        });
        // Each call to square loads the scene afresh, so the mover is looked up once load has
        // returned.
        return *world.scene().find("Shark")->get<host::PathMover>();
    }
    Vec3 where(const host::PathMover& m) { return m.transform().position(); }
};

struct LapCase {
    float seconds;
    Vec3 at;
    int wraps;
};

TEST_F(PathMover, ALoopingPathGoesRoundAndRound) {
    // Distance is seconds times ten on a 40-unit lap: 4.5 s gives 45 units, 5 past the start, so
    // (5, 0, 0). A wrap counts as soon as the last point is reached and the mover heads for the
    // first, which is why wraps is already 1 at 3.5 s, on the closing side.
    const LapCase cases[] = {
        {0.5f, {5, 0, 0}, 0}, {1.5f, {10, 0, 5}, 0}, {3.5f, {0, 0, 5}, 1},
        {4.5f, {5, 0, 0}, 1}, {8.5f, {5, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto& mover = square(true);
        run_seconds(c.seconds);
        EXPECT_NEAR(glm::length(where(mover) - c.at), 0, 1e-3f);
        EXPECT_EQ(mover.wraps(), c.wraps);
        EXPECT_TRUE(mover.moving());
    }
}

TEST_F(PathMover, AnOpenPathEndsOnItsLastPoint) {
    auto& mover = square(false);
    // The three open sides take 3 seconds; the 2 left over would carry a looping mover on to (10,
    // 0, 0).
    run_seconds(5);
    EXPECT_NEAR(glm::length(where(mover) - Vec3(0, 0, 10)), 0, 1e-3f);
    EXPECT_FALSE(mover.moving());
    EXPECT_EQ(mover.wraps(), 0);
}

TEST_F(PathMover, StopHaltsItWhereItIsUntilResumed) {
    auto& mover = square(true);
    run_seconds(0.5f);
    mover.stop();
    run_seconds(2);
    EXPECT_NEAR(glm::length(where(mover) - Vec3(5, 0, 0)), 0, 1e-3f);
    EXPECT_FALSE(mover.moving());
    mover.resume();
    // Walking time adds up to 1.5 s, or 15 units. Had the halt counted, the mover would be 35
    // units along, at (0, 0, 5).
    run_seconds(1);
    EXPECT_NEAR(glm::length(where(mover) - Vec3(10, 0, 5)), 0, 1e-3f);
}

TEST_F(PathMover, PointsMayBeObjectsAndTheSpeedIsADesignerField) {
    load([](host::Scene& s) {
        host::GameObject& a = s.create_object("A");
        a.transform().set_position({0, 0, 20});
        host::GameObject& b = s.create_object("B");
        b.transform().set_position({0, 0, 40});
        auto& m = s.create_object("Shark").add<host::PathMover>();
        m.points = {host::Ref<host::GameObject>(a), host::Ref<host::GameObject>(b)};
    });
    auto& mover = *world.scene().find("Shark")->get<host::PathMover>();
    const host::FieldInfo* speed = host::Registry::instance().find("PathMover")->field("speed");
    ASSERT_NE(speed, nullptr);
    // A speed set through the registry must reach the live component: one second at 9 leaves it at
    // z = 9, short of A at 20.
    ASSERT_TRUE(speed->set(mover, {9.f}));
    run_seconds(1);
    EXPECT_NEAR(mover.transform().position().z, 9, 1e-3f);
    // It turns to face its way.
    EXPECT_NEAR(glm::dot(mover.transform().forward(), Vec3(0, 0, 1)), 1, 1e-4f);
}

}  // namespace
