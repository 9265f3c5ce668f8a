// Walkable areas, the nearest walkable point and agents walking to destinations.
#include "host/navigation/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "host/core/log.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"
#include "host/test_world.h"

namespace {

using host::Vec3;

host::NavArea& area(host::Scene& s, const char* name, Vec3 at, host::Vec2 size,
                    const char* kind = "Default") {
    host::GameObject& o = s.create_object(name);
    o.transform().set_position(at);
    auto& a = o.add<host::NavArea>();
    a.area = kind;
    a.size = size;
    return a;
}

class Navigation : public WorldTest {
protected:
    // A 100 × 100 field of default ground and one agent at the origin.
    host::NavAgent& field_with_agent(std::function<void(host::NavAgent&)> tune = {}) {
        load([&](host::Scene& s) {
            area(s, "Field", Vec3(0), {100, 100});
            auto& a = s.create_object("Deer").add<host::NavAgent>();
            if (tune) tune(a);
        });
        return *world.scene().find("Deer")->get<host::NavAgent>();
    }
    Vec3 where(const host::NavAgent& a) const { return a.transform().position(); }
};

TEST_F(Navigation, AnAgentWalksToItsDestinationAndItsRemainingDistanceGoesToZero) {
    auto& agent = field_with_agent();
    EXPECT_EQ(agent.remaining_distance(), 0);  // before any destination
    world.step();
    EXPECT_EQ(where(agent), Vec3(0));  // nothing to walk to
    ASSERT_TRUE(agent.set_destination({10, 0, 0}));
    EXPECT_NEAR(agent.remaining_distance(), 10, 1e-4f);
    float last = agent.remaining_distance();
    int frames = 0;
    while (agent.remaining_distance() > 0 && frames < 600) {
        world.step();
        EXPECT_LE(agent.remaining_distance(), last + 1e-5f);
        last = agent.remaining_distance();
        ++frames;
    }
    EXPECT_EQ(agent.remaining_distance(), 0);
    EXPECT_LT(frames, 6 * 60);  // 10 units at 3.5 per second, plus starting and stopping
    EXPECT_NEAR(glm::length(where(agent) - Vec3(10, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(agent.velocity(), Vec3(0));
    // It faces the way it walked.
    EXPECT_NEAR(glm::dot(agent.transform().forward(), Vec3(1, 0, 0)), 1, 1e-3f);
}

TEST_F(Navigation, SpeedChangesNoFasterThanTheAcceleration) {
    auto& agent = field_with_agent([](host::NavAgent& a) {
        a.acceleration = 6;
        a.speed = 5;
    });
    agent.set_destination({50, 0, 0});
    world.step();
    EXPECT_NEAR(glm::length(agent.velocity()), 6 * world.frame_time(), 1e-4f);
    run_seconds(2);
    EXPECT_NEAR(glm::length(agent.velocity()), 5, 1e-4f);  // capped by the speed
}

struct BrakingCase {
    bool auto_braking;
    float speed_near_point_above;  // its speed when first within 0.1 of the point
    float speed_near_point_below;
    bool overshoots;
};

TEST_F(Navigation, BrakingSlowsDownOnTheWayInWithoutItTheAgentPassesThroughAtSpeed) {
    const BrakingCase cases[] = {
        {true, 0, 2, false},
        {false, 3.4f, 3.6f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.auto_braking ? "braking" : "not braking");
        auto& agent = field_with_agent([&](host::NavAgent& a) { a.auto_braking = c.auto_braking; });
        agent.set_destination({10, 0, 0});
        std::optional<float> speed_near;
        float furthest = 0;
        for (int i = 0; i < 10 * 60; ++i) {
            world.step();
            if (!speed_near && agent.remaining_distance() < 0.1f) {
                speed_near = glm::length(agent.velocity());
            }
            furthest = std::max(furthest, where(agent).x);
        }
        ASSERT_TRUE(speed_near.has_value());
        EXPECT_GT(*speed_near, c.speed_near_point_above);
        EXPECT_LT(*speed_near, c.speed_near_point_below);
        EXPECT_EQ(furthest > 10.3f, c.overshoots) << furthest;
        // Either way it ends up standing on the point.
        EXPECT_NEAR(glm::length(where(agent) - Vec3(10, 0, 0)), 0, 1e-3f);
        EXPECT_LT(agent.remaining_distance(), 1e-3f);
    }
}

TEST_F(Navigation, AnAgentStopsAtItsStoppingDistance) {
    auto& agent = field_with_agent([](host::NavAgent& a) { a.stopping_distance = 2; });
    agent.set_destination({10, 0, 0});
    run_seconds(6);
    EXPECT_NEAR(where(agent).x, 8, 1e-3f);
    EXPECT_NEAR(agent.remaining_distance(), 2, 1e-3f);
}

TEST_F(Navigation, ADisabledAgentStandsStillAndKeepsItsDestination) {
    auto& agent = field_with_agent();
    agent.set_destination({10, 0, 0});
    run_seconds(1);
    agent.set_enabled(false);
    const Vec3 stopped_at = where(agent);
    run_seconds(2);
    EXPECT_EQ(where(agent), stopped_at);
    EXPECT_EQ(agent.destination(), Vec3(10, 0, 0));
    EXPECT_TRUE(agent.has_destination());
    agent.set_destination({0, 0, 10});  // stored while disabled
    run_seconds(1);
    EXPECT_EQ(where(agent), stopped_at);
    agent.set_enabled(true);
    run_seconds(8);
    EXPECT_NEAR(glm::length(where(agent) - Vec3(0, 0, 10)), 0, 1e-3f);
}

TEST_F(Navigation, AnAgentOnAnInactiveObjectStandsStill) {
    auto& agent = field_with_agent();
    agent.set_destination({10, 0, 0});
    agent.object().set_active(false);
    run_seconds(1);
    EXPECT_EQ(where(agent), Vec3(0));
    agent.object().set_active(true);
    run_seconds(6);
    EXPECT_NEAR(where(agent).x, 10, 1e-3f);
}

TEST_F(Navigation, AgentsStayOnTheWalkableKindsOfTheirMask) {
    load([](host::Scene& s) {
        area(s, "Meadow", Vec3(0), {10, 10});
        area(s, "Lake", {20, 0, 0}, {30, 10}, "Water");
        s.create_object("Deer").add<host::NavAgent>();
        host::GameObject& duck = s.create_object("Duck");
        duck.add<host::NavAgent>().area_mask = -1;
    });
    auto& deer = *world.scene().find("Deer")->get<host::NavAgent>();
    auto& duck = *world.scene().find("Duck")->get<host::NavAgent>();
    deer.area_mask = static_cast<int>(host::area_bit(host::navigation().area_from_name("Default")));
    deer.set_destination({20, 0, 0});
    duck.set_destination({20, 0, 0});
    run_seconds(10);
    EXPECT_NEAR(deer.transform().position().x, 5, 1e-3f);  // the meadow's edge
    EXPECT_NEAR(duck.transform().position().x, 20, 1e-3f);
}

TEST_F(Navigation, AnAgentAwayFromAnyWalkableGroundStandsStillAndSaysSo) {
    load([](host::Scene& s) {
        area(s, "Meadow", Vec3(0), {10, 10});
        s.create_object("Bird").transform().set_position({0, 30, 0});
    });
    host::GameObject& bird = *world.scene().find("Bird");
    auto& agent = bird.add<host::NavAgent>();
    host::LogCapture log;
    EXPECT_FALSE(agent.set_destination({3, 0, 0}));
    EXPECT_FALSE(agent.is_on_navmesh());
    run_seconds(1);
    EXPECT_EQ(bird.transform().position(), Vec3(0, 30, 0));
    EXPECT_TRUE(log.contains("the agent on \"Bird\" is off the walkable ground"));
}

struct SampleCase {
    const char* name;
    Vec3 near;
    float radius;
    const char* kind;  // the single kind in the mask
    std::optional<Vec3> found;
};

TEST_F(Navigation, TheNearestWalkablePointIsFoundWithinTheRadiusOnTheMask) {
    load([](host::Scene& s) {
        area(s, "Meadow", Vec3(0), {10, 10});
        area(s, "Ledge", {0, 10, 30}, {4, 4});
        area(s, "Lake", {30, 0, 0}, {10, 10}, "Water");
    });
    const SampleCase cases[] = {
        {"on the meadow", {1, 0, 2}, 5, "Default", Vec3(1, 0, 2)},
        {"above the meadow", {1, 3, 2}, 5, "Default", Vec3(1, 0, 2)},
        {"beside the meadow, in reach", {8, 0, 0}, 5, "Default", Vec3(5, 0, 0)},
        {"beside the meadow, out of reach", {8, 0, 0}, 2, "Default", std::nullopt},
        {"on a raised ledge", {0, 11, 30}, 5, "Default", Vec3(0, 10, 30)},
        {"on the lake, default only", {30, 0, 0}, 5, "Default", std::nullopt},
        {"on the lake, water", {30, 0, 0}, 5, "Water", Vec3(30, 0, 0)},
        {"an unknown kind", {0, 0, 0}, 5, "Lava", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = host::navigation().area_from_name(c.kind);
        const std::uint32_t mask = index < 0 ? 0u : host::area_bit(index);
        const auto found = host::navigation().sample_position(c.near, c.radius, mask);
        ASSERT_EQ(found.has_value(), c.found.has_value());
        if (found) {
            EXPECT_NEAR(glm::length(*found - *c.found), 0, 1e-4f);
        }
    }
}

TEST_F(Navigation, AreaKindsAreBitsOfAMask) {
    load([](host::Scene& s) {
        area(s, "Lake", Vec3(0), {10, 10}, "Water");
        area(s, "Marsh", Vec3(0), {10, 10}, "Mud");
        area(s, "Pond", Vec3(0), {10, 10}, "Water");
    });
    host::Navigation& nav = host::navigation();
    EXPECT_EQ(nav.area_from_name("Default"), 0);
    EXPECT_EQ(nav.area_from_name("Water"), 1);
    EXPECT_EQ(nav.area_from_name("Mud"), 2);
    EXPECT_EQ(nav.area_from_name("Lava"), -1);
    EXPECT_EQ(host::area_bit(0), 1u);
    EXPECT_EQ(host::area_bit(2), 4u);
    EXPECT_EQ(host::area_bit(33), 2u);        // index taken modulo 32
    EXPECT_EQ(host::area_bit(-1), 1u << 31);  // an unknown name's -1
    for (int i = 0; i < 40; ++i) nav.define_area("Kind " + std::to_string(i));
    EXPECT_EQ(nav.area_names().size(), 32u);
    EXPECT_EQ(nav.define_area("One too many"), -1);
}

}  // namespace
