// Walkable areas, the nearest walkable point and agents walking to destinations.
#include "host/navigation/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "host/core/log.h"
#include "host/looks/scatter.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"
#include "host/physics/body.h"
#include "host/physics/collider.h"
#include "host/scene/scene_files.h"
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

// Counts lines, not occurrences: a line holding the fragment twice still counts once. Tests
// compare the count with 1 to show that a message is logged, and not repeated every frame.
long lines_with(const host::LogCapture& log, std::string_view fragment) {
    return std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    });
}

// A solid box that nothing moves: scenery the mesh is cut around.
host::BoxVolume& block(host::Scene& s, const char* name, Vec3 at, Vec3 size) {
    host::GameObject& o = s.create_object(name);
    o.transform().set_position(at);
    auto& box = o.add<host::BoxVolume>();
    // Full extents about the object's position, so a box 2 high has to be placed at y = 1 to stand
    // on ground at y = 0.
    box.size = size;
    return box;
}

// Whether the point's ground position lies inside the box (its footprint, at any height).
bool inside_footprint(Vec3 p, Vec3 centre, Vec3 size) {
    // The comparisons are strict, so a point exactly on a face is outside: with centre x 10 and
    // size 4, a point at x = 8 gives 2 < 2, which is false.
    return std::fabs(p.x - centre.x) < size.x / 2 && std::fabs(p.z - centre.z) < size.z / 2;
}

// Walks the agent until it settles (or time runs out); the ground length of
// its way, and whether it ever stood inside the box.
struct Walk {
    float length = 0;
    bool entered = false;
    int frames = 0;
};
// Steps the world itself, so the destination must be set beforehand. An agent without one has no
// speed and no remaining distance, and the loop would end after the first step. The default limit
// of 3600 frames keeps an agent that never settles from hanging the test.
Walk walk(host::World& world, host::NavAgent& agent, Vec3 box_at, Vec3 box_size,
          int most_frames = 60 * 60) {
    Walk w;
    Vec3 last = agent.transform().position();
    for (; w.frames < most_frames; ++w.frames) {
        world.step();
        const Vec3 now = agent.transform().position();
        // Only x and z are summed, so a change of height adds nothing to the length.
        w.length += glm::length(host::Vec2(now.x - last.x, now.z - last.z));
        // Sticky: one frame inside the box is enough, even if the agent has left it again by the
        // end.
        w.entered = w.entered || inside_footprint(now, box_at, box_size);
        last = now;
        // Both conditions are needed. An agent that has not started yet also has zero velocity,
        // and one passing over its destination at speed also has almost no distance left.
        if (agent.velocity() == Vec3(0) && agent.remaining_distance() < 1e-3f) break;
    }
    return w;
}

TEST_F(Navigation, AnAgentWalksToItsDestinationAndItsRemainingDistanceGoesToZero) {
    auto& agent = field_with_agent();
    EXPECT_EQ(agent.remaining_distance(), 0);  // before any destination
    world.step();
    EXPECT_EQ(where(agent), Vec3(0));  // nothing to walk to
    ASSERT_TRUE(agent.set_destination({10, 0, 0}));
    // Read before any step: the path and its length are already there when set_destination
    // returns.
    EXPECT_NEAR(agent.remaining_distance(), 10, 1e-4f);
    float last = agent.remaining_distance();
    int frames = 0;
    // The frame limit ends the loop if the agent never arrives; the checks below then fail instead
    // of the test hanging.
    while (agent.remaining_distance() > 0 && frames < 600) {
        world.step();
        EXPECT_LE(agent.remaining_distance(), last + 1e-5f);
        last = agent.remaining_distance();
        ++frames;
    }
    EXPECT_EQ(agent.remaining_distance(), 0);
    // At full speed 10 units take 10 / 3.5 = 2.9 seconds, about 171 frames, so the limit of 360
    // leaves ample room for starting and stopping.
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
    // One step from rest gives exactly one frame's worth of acceleration: at 60 frames a second, 6
    // / 60 = 0.1 units per second.
    EXPECT_NEAR(glm::length(agent.velocity()), 6 * world.frame_time(), 1e-4f);
    // Speed 5 is reached after 5 / 6 = 0.83 seconds. By the end the agent has gone about 8 of its
    // 50 units, so slowing down for the destination cannot affect the reading.
    run_seconds(2);
    EXPECT_NEAR(glm::length(agent.velocity()), 5, 1e-4f);  // capped by the speed
}

TEST_F(Navigation, AnAgentNeverGoesFasterThanItsTopSpeedEvenOneLoweredWhileItWalks) {
    auto& agent = field_with_agent([](host::NavAgent& a) {
        // High enough that 8 is reached in under a tenth of a second. The agent is then at its top
        // speed, and still far from x = 45, when the speed is lowered.
        a.acceleration = 100;
        a.speed = 8;
    });
    agent.set_destination({45, 0, 0});
    run_seconds(1);
    ASSERT_NEAR(glm::length(agent.velocity()), 8, 1e-3f);
    // Set directly on the walking agent, with no new destination. Slowing from 8 to 2 at 100 per
    // second squared would take about four frames, yet the loop checks from the very first one:
    // the cap holds at once and is not eased in by the acceleration.
    agent.speed = 2;
    for (int frame = 0; frame < 30; ++frame) {
        const Vec3 before = where(agent);
        world.step();
        EXPECT_LE(glm::length(agent.velocity()), 2 + 1e-4f);
        // The distance actually covered is checked as well as the reported velocity, so the two
        // cannot drift apart unnoticed.
        EXPECT_LE(glm::length(where(agent) - before), 2 * world.frame_time() + 1e-4f);
    }
}

// The speed bounds are exclusive. For the braking case, above 0 means the agent is still moving
// when it comes within 0.1; for the other, 3.4 to 3.6 brackets the untouched walking speed of 3.5.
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
        // Empty until the agent first comes near, so that never getting there is told apart from
        // getting there at speed 0.
        std::optional<float> speed_near;
        float furthest = 0;
        for (int i = 0; i < 10 * 60; ++i) {
            world.step();
            // Only the first such frame is kept, since an agent that overshoots comes near the
            // point again on its way back. At 3.5 units per second a frame covers about 0.06, so a
            // pass over the point cannot skip this window.
            if (!speed_near && agent.remaining_distance() < 0.1f) {
                speed_near = glm::length(agent.velocity());
            }
            // The furthest x has to be tracked on the way: the agent that overshoots returns to
            // the point, and its final position alone would not show it.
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
    // The agent halts 2 short of x = 10. The remaining distance is still measured to the
    // destination itself, so it stays at 2 and does not drop to zero.
    EXPECT_NEAR(where(agent).x, 8, 1e-3f);
    EXPECT_NEAR(agent.remaining_distance(), 2, 1e-3f);
}

TEST_F(Navigation, ADisabledAgentStandsStillAndKeepsItsDestination) {
    auto& agent = field_with_agent();
    agent.set_destination({10, 0, 0});
    run_seconds(1);
    agent.set_enabled(false);
    // Taken after disabling and compared exactly below: not even a last bit of sliding to a halt
    // is allowed.
    const Vec3 stopped_at = where(agent);
    run_seconds(2);
    EXPECT_EQ(where(agent), stopped_at);
    EXPECT_EQ(agent.destination(), Vec3(10, 0, 0));
    EXPECT_TRUE(agent.has_destination());
    agent.set_destination({0, 0, 10});  // stored while disabled
    run_seconds(1);
    EXPECT_EQ(where(agent), stopped_at);
    agent.set_enabled(true);
    // The agent is at most 3.5 along x by now, so the new way is at most about 10.6 long and takes
    // some 3 seconds; 8 leaves plenty.
    run_seconds(8);
    EXPECT_NEAR(glm::length(where(agent) - Vec3(0, 0, 10)), 0, 1e-3f);
}

TEST_F(Navigation, AnAgentOnAnInactiveObjectStandsStill) {
    auto& agent = field_with_agent();
    agent.set_destination({10, 0, 0});
    // Switched off before the first step, so the agent must not have moved at all. The destination
    // is not set again after reactivation: it has to survive the inactive time.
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
        // Centred at x = 20 and 30 wide, the lake starts at x = 5, exactly where the meadow ends,
        // so an agent allowed on both kinds can walk straight across.
        area(s, "Lake", {20, 0, 0}, {30, 10}, "Water");
        s.create_object("Deer").add<host::NavAgent>();
        host::GameObject& duck = s.create_object("Duck");
        // As an int, -1 has every bit set, so the duck may walk on every kind of ground.
        duck.add<host::NavAgent>().area_mask = -1;
    });
    auto& deer = *world.scene().find("Deer")->get<host::NavAgent>();
    auto& duck = *world.scene().find("Duck")->get<host::NavAgent>();
    // Set before the destination, because the path is worked out during set_destination. The cast
    // is there because area_bit gives an unsigned value and the mask is an int.
    deer.area_mask = static_cast<int>(host::area_bit(host::navigation().area_from_name("Default")));
    deer.set_destination({20, 0, 0});
    duck.set_destination({20, 0, 0});
    run_seconds(10);
    // The meadow's edge, to a voxel: the two kinds meet there.
    EXPECT_NEAR(deer.transform().position().x, 5, host::NavMesh::kCell);
    EXPECT_EQ(deer.path_status(), host::PathStatus::Partial);
    EXPECT_NEAR(duck.transform().position().x, 20, 1e-3f);
    EXPECT_EQ(duck.path_status(), host::PathStatus::Complete);
}

TEST_F(Navigation, AnAgentWalksRoundAWallByAPathCloseToTheShortest) {
    // The wall covers z from -10 to 10 on a field reaching from -20 to 20, so there is a way round
    // both ends.
    const Vec3 wall_at{0, 1, 0}, wall_size{1, 2, 20};
    load([&](host::Scene& s) {
        area(s, "Field", Vec3(0), {40, 40});
        block(s, "Wall", wall_at, wall_size);
        s.create_object("Deer").transform().set_position({-10, 0, 0});
        s.find("Deer")->add<host::NavAgent>().speed = 5;
    });
    auto& agent = *world.scene().find("Deer")->get<host::NavAgent>();
    ASSERT_TRUE(agent.set_destination({10, 0, 0}));
    EXPECT_EQ(agent.path_status(), host::PathStatus::Complete);
    EXPECT_GE(agent.corners().size(), 2u) << "a straight line would cross the wall";
    const Walk w = walk(world, agent, wall_at, wall_size);
    EXPECT_FALSE(w.entered);
    EXPECT_NEAR(glm::length(where(agent) - Vec3(10, 0, 0)), 0, 1e-3f);
    // Round an end of the wall: (-10, 0) to (±0.5, 10) to (10, 0).
    const float shortest = 2 * std::hypot(9.5f, 10.f) + 1;
    // The shortest way is 2 × 13.79 + 1 = 28.6. The small allowance below it covers rounding in
    // the summed steps; the upper bound of about 34.3 leaves room for the clearance kept at the
    // corners.
    EXPECT_GT(w.length, shortest - 0.01f);
    EXPECT_LE(w.length, 1.2f * shortest);
}

// One scattered tree trunk 2 wide standing at `at`, in the straight way of an agent
// walking from (-10, 0, 0) to (10, 0, 0); the agent's nearest approach to the trunk's axis
// and whether it arrived.
struct PastATrunk {
    std::size_t corners = 0;
    // Starts far beyond any real distance so that the first frame's value replaces it.
    float nearest = 1e9f;
    bool arrived = false;
};
class ScatteredTrunk : public Navigation {
protected:
    PastATrunk walk_past(bool blocks);
};

PastATrunk ScatteredTrunk::walk_past(bool blocks) {
    load([&](host::Scene& s) {
        area(s, "Field", Vec3(0), {40, 40});
        host::GameObject& trees = s.create_object("Trees");
        trees.transform().set_position({0, 0, 0.3f});  // a little off the line
        auto& trunk = trees.add<host::Scatter>();
        // One piece, no spread and no variation in scale: the trunk stands exactly at its object's
        // position with exactly the size given, which the distances measured below depend on.
        trunk.count = 1;
        trunk.area = {0, 0};
        trunk.scale_jitter = 0;
        trunk.shape = host::Look::cylinder;
        // 2 across gives a radius of 1, the figure the clearance checks add the agent's radius to.
        // The offset below lifts the 4 high cylinder by half its height so that it stands on the
        // ground.
        trunk.size = {2, 4, 2};
        trunk.offset = {0, 2, 0};
        trunk.blocks_walking = blocks;
        s.create_object("Deer").transform().set_position({-10, 0, 0});
        s.find("Deer")->add<host::NavAgent>().speed = 5;
    });
    auto& agent = *world.scene().find("Deer")->get<host::NavAgent>();
    PastATrunk out;
    EXPECT_TRUE(agent.set_destination({10, 0, 0}));
    EXPECT_EQ(agent.path_status(), host::PathStatus::Complete);
    // Read before the first step, while it still describes the whole way from start to
    // destination.
    out.corners = agent.corners().size();
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.step();
        const Vec3 at = agent.transform().position();
        // Ground distance to the trunk's axis at x = 0, z = 0.3; the trunk's own radius is not
        // subtracted.
        out.nearest = std::min(out.nearest, std::hypot(at.x, at.z - 0.3f));
        if (agent.velocity() == Vec3(0) && agent.remaining_distance() < 1e-3f) break;
    }
    out.arrived = glm::length(agent.transform().position() - Vec3(10, 0, 0)) < 1e-3f;
    return out;
}

TEST_F(ScatteredTrunk, AnAgentWalksRoundAScatteredPieceThatBlocksWalking) {
    const PastATrunk w = walk_past(true);
    EXPECT_GE(w.corners, 2u) << "a straight line would cross the trunk";
    EXPECT_TRUE(w.arrived);
    // Never in the trunk, and kept off it by an agent's clearance.
    EXPECT_GE(w.nearest, 1 + host::NavMesh::kAgentRadius - 0.01f);
    EXPECT_LE(w.nearest, 1 + host::NavMesh::kAgentRadius + 0.3f) << "round it, closely";
}

TEST_F(ScatteredTrunk, AScatterThatDoesNotBlockWalkingIsWalkedThrough) {
    const PastATrunk w = walk_past(false);
    // A straight way has a single corner, the destination itself, so a count of 2 or more means a
    // detour.
    EXPECT_EQ(w.corners, 1u);
    EXPECT_TRUE(w.arrived);
    // The line z = 0 passes the axis at 0.3, well inside the trunk's radius of 1; the extra 0.01
    // is for rounding.
    EXPECT_LT(w.nearest, 0.31f);  // straight past the trunk's axis
}

TEST_F(Navigation, ADestinationInsideAnObstacleGivesAPartialPathToItsEdge) {
    // The rock covers x from 8 to 12 and z from -2 to 2. The destination chosen below is 1 from
    // the west face and at least 1.5 from the others, so there is one clear nearest edge.
    const Vec3 rock_at{10, 1, 0}, rock_size{4, 2, 4};
    load([&](host::Scene& s) {
        area(s, "Field", Vec3(0), {40, 40});
        block(s, "Rock", rock_at, rock_size);
        s.create_object("Deer").add<host::NavAgent>();
    });
    auto& agent = *world.scene().find("Deer")->get<host::NavAgent>();
    host::LogCapture log;
    // Nearer its west face than any other.
    ASSERT_TRUE(agent.set_destination({9, 0, 0.5f}));
    EXPECT_EQ(agent.path_status(), host::PathStatus::Partial);
    const Walk w = walk(world, agent, rock_at, rock_size);
    EXPECT_FALSE(w.entered);
    // It stops at the rock's west face, kept off it by an agent's clearance.
    const float face = rock_at.x - rock_size.x / 2;
    EXPECT_LT(where(agent).x, face);
    // The gap to the face may be at most the agent's radius plus two cells, which allows for the
    // mesh following the face only to its grid.
    EXPECT_GT(where(agent).x, face - host::NavMesh::kAgentRadius - 2 * host::NavMesh::kCell);
    EXPECT_NEAR(where(agent).z, 0.5f, 0.3f);
    EXPECT_EQ(agent.path_status(), host::PathStatus::Partial);
    EXPECT_FALSE(log.contains("navigation")) << "a partial path is a state, not news";
}

TEST_F(Navigation, AForbiddenKindIsWalkedRoundWhereAnAllowedWayExists) {
    // Two meadows with a lake between them and a bridge of meadow round its north end.
    load([](host::Scene& s) {
        area(s, "West", {-15, 0, 0}, {10, 20});
        area(s, "East", {15, 0, 0}, {10, 20});
        area(s, "Lake", {0, 0, 0}, {20, 20}, "Water");
        // Spans x from -20 to 20 and z from 10 to 20, so it touches the north edge of both meadows
        // and of the lake. Without it the deer would have no complete path.
        area(s, "Bridge", {0, 0, 15}, {40, 10});
        s.create_object("Deer").transform().set_position({-15, 0, 0});
        s.create_object("Duck").transform().set_position({-15, 0, 0});
        s.find("Deer")->add<host::NavAgent>();
        s.find("Duck")->add<host::NavAgent>();
    });
    host::Navigation& nav = host::navigation();
    auto& deer = *world.scene().find("Deer")->get<host::NavAgent>();
    auto& duck = *world.scene().find("Duck")->get<host::NavAgent>();
    // Only the deer is restricted. The duck keeps the mask it was created with, which has to
    // include water for its case to hold.
    deer.area_mask = static_cast<int>(host::area_bit(nav.area_from_name("Default")));
    struct Case {
        host::NavAgent* agent;
        bool crosses_water;
    };
    for (const Case c : {Case{&deer, false}, Case{&duck, true}}) {
        SCOPED_TRACE(c.agent->object().name());
        ASSERT_TRUE(c.agent->set_destination({15, 0, 0}));
        EXPECT_EQ(c.agent->path_status(), host::PathStatus::Complete);
        float most_north = -100;
        // The deer's way round is about 11.2 + 20 + 11.2 = 42.4 units, some 12 seconds at 3.5 per
        // second, so 30 seconds is enough for either agent.
        for (int i = 0; i < 30 * 60; ++i) {
            world.step();
            most_north = std::max(most_north, where(*c.agent).z);
        }
        EXPECT_NEAR(glm::length(where(*c.agent) - Vec3(15, 0, 0)), 0, 1e-3f);
        // The lake's shore is at z = 10: the deer has to go beyond it.
        EXPECT_EQ(most_north > 10, !c.crosses_water) << most_north;
    }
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
    EXPECT_EQ(agent.path_status(), host::PathStatus::Invalid);
    run_seconds(1);
    EXPECT_EQ(bird.transform().position(), Vec3(0, 30, 0));
    // The agent stayed off the ground for a whole second of steps, and the refused destination
    // came before that, yet there is one line in all.
    EXPECT_EQ(lines_with(log, "the agent on \"Bird\" is off the walkable ground"), 1);
    // Brought down to the ground by hand, it walks.
    bird.transform().set_position({0, 0.5f, 0});
    // No new destination is given: the one refused while the agent was in the air has been kept,
    // and it is used once ground is in reach.
    run_seconds(3);
    EXPECT_NEAR(glm::length(bird.transform().position() - Vec3(3, 0, 0)), 0, 1e-3f);
}

struct BadGround {
    const char* name;
    std::function<void(host::Scene&)> build;
    const char* logged;  // the one line the scene gets
};

TEST_F(Navigation, BadGroundLeavesAgentsStandingWithOneLogLine) {
    const BadGround cases[] = {
        {"no walkable ground", [](host::Scene&) {}, "has no walkable ground"},
        {"only rectangles without size",
         [](host::Scene& s) {
             area(s, "Line", Vec3(0), {10, 0});
             area(s, "Dot", {5, 0, 5}, {0, 0});
         },
         "has no walkable ground"},
        {"a rock over all the ground",
         [](host::Scene& s) {
             area(s, "Field", Vec3(0), {20, 20});
             block(s, "Rock", {0, 1, 0}, {30, 4, 30});
         },
         "what blocks covers all its ground"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and before the load, so it also catches lines logged while
        // loading, and the count starts from zero.
        host::LogCapture log;
        load([&](host::Scene& s) {
            c.build(s);
            s.create_object("Deer").add<host::NavAgent>();
            // A second agent on the same bad ground, so that a line logged per agent would be
            // counted twice.
            s.create_object("Doe").transform().set_position({1, 0, 1});
            s.find("Doe")->add<host::NavAgent>();
        });
        for (const char* name : {"Deer", "Doe"}) {
            EXPECT_FALSE(
                world.scene().find(name)->get<host::NavAgent>()->set_destination({4, 0, 4}));
        }
        const Vec3 doe_at = world.scene().find("Doe")->transform().position();
        run_seconds(1);
        EXPECT_EQ(world.scene().find("Deer")->transform().position(), Vec3(0));
        EXPECT_EQ(world.scene().find("Doe")->transform().position(), doe_at);
        EXPECT_EQ(lines_with(log, c.logged), 1);
        EXPECT_FALSE(log.contains("is off the walkable ground")) << "one line for all agents";
    }
}

TEST_F(Navigation, ARectangleWithoutSizeIsLeftOutAndSaysSo) {
    // Has to exist before the load, or a line logged while the scene is being built would be
    // missed.
    host::LogCapture log;
    load([](host::Scene& s) {
        area(s, "Field", Vec3(0), {20, 20});
        area(s, "Sliver", {30, 0, 0}, {0, 20});
        s.create_object("Deer").add<host::NavAgent>();
    });
    auto& agent = *world.scene().find("Deer")->get<host::NavAgent>();
    ASSERT_TRUE(agent.set_destination({5, 0, 5}));
    run_seconds(4);
    EXPECT_NEAR(glm::length(where(agent) - Vec3(5, 0, 5)), 0, 1e-3f);
    EXPECT_EQ(lines_with(log, "the walkable area on \"Sliver\" has no size and is left out"), 1);
}

TEST_F(Navigation, MovingSceneryAndTriggersDoNotBlock) {
    load([](host::Scene& s) {
        area(s, "Field", Vec3(0), {40, 40});
        // Both boxes lie across the straight way from x = 0 to 15: the trigger from 3 to 7, the
        // jeep from 9 to 11. If either were cut out of the mesh, the path would have more than one
        // corner.
        block(s, "Territory", {5, 1, 0}, {4, 2, 4}).is_trigger = true;
        auto& jeep = block(s, "Jeep", {10, 1, 0}, {2, 2, 4});
        // The body is what sets the jeep apart from the solid boxes in the other tests, which have
        // only a volume and do block.
        jeep.object().add<host::Body>().is_kinematic = true;
        s.create_object("Deer").add<host::NavAgent>();
    });
    auto& agent = *world.scene().find("Deer")->get<host::NavAgent>();
    ASSERT_TRUE(agent.set_destination({15, 0, 0}));
    EXPECT_EQ(agent.corners().size(), 1u) << "nothing to walk round";
    EXPECT_EQ(agent.path_status(), host::PathStatus::Complete);
}

struct SampleCase {
    const char* name;
    Vec3 near;
    float radius;
    const char* kind;  // the single kind in the mask
    // Empty when no point is expected. Otherwise it is the point on the walkable surface, so its
    // height is the area's and not that of the query.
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
        // An unknown kind must become an empty mask here. Passing its -1 to area_bit would give
        // bit 31, which may belong to a real kind.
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
    // Kinds are numbered in the order they first appear, after Default at 0. The pond's "Water"
    // reuses the lake's number, so "Mud" gets 2.
    EXPECT_EQ(nav.area_from_name("Default"), 0);
    EXPECT_EQ(nav.area_from_name("Water"), 1);
    EXPECT_EQ(nav.area_from_name("Mud"), 2);
    EXPECT_EQ(nav.area_from_name("Lava"), -1);
    EXPECT_EQ(host::area_bit(0), 1u);
    EXPECT_EQ(host::area_bit(2), 4u);
    EXPECT_EQ(host::area_bit(33), 2u);        // index taken modulo 32
    EXPECT_EQ(host::area_bit(-1), 1u << 31);  // an unknown name's -1
    // Three of the 32 places are already taken, so the first 29 of these names fit and the
    // remaining 11 are turned away.
    for (int i = 0; i < 40; ++i) nav.define_area("Kind " + std::to_string(i));
    EXPECT_EQ(nav.area_names().size(), 32u);
    EXPECT_EQ(nav.define_area("One too many"), -1);
}

// Builds the scene from text instead of code, with a world of its own, because the size is checked
// while the fields are read. One axis at or below zero is enough for a report, as [10, 0] and [-2,
// 5] show.
TEST(NavAreaCheck, ARectangleWithoutAreaIsReportedByTheSceneCheck) {
    struct Case {
        const char* size;
        bool reported;
    };
    for (const Case c : {Case{"[10, 0]", true}, Case{"[-2, 5]", true}, Case{"[0, 0]", true},
                         Case{"[0.5, 3]", false}}) {
        SCOPED_TRACE(c.size);
        host::World world;
        host::Scene scene(world, "Test");
        host::SceneProblems problems;
        host::SceneFiles::build_text(
            std::string(R"({"objects": [{"name": "Ground", "components": [{"type": "NavArea", )"
                        R"("fields": {"size": )") +
                c.size + "}}]}]}",
            "scenes/Test.json", "/nonexistent", scene, problems);
        // All the problems are joined into one text, so the check depends neither on their number
        // nor on their order.
        std::string all;
        for (const auto& p : problems) all += p.text() + "\n";
        EXPECT_EQ(all.find("size must be above 0 along both axes") != std::string::npos, c.reported)
            << all;
    }
}

// Every level start loads the play scene again: the mesh is built once for the same ground and
// blockers, and built again when either differs or when asked.
TEST_F(Navigation, TheSameGroundAndBlockersKeepTheirMeshAcrossLoads) {
    // The scene builder captures this by reference, so assigning a new value moves the wall at the
    // next load without registering the scene again.
    float wall_x = 10;
    world.register_scene("Walled", [&](host::Scene& s, std::string&) {
        area(s, "Field", Vec3(0), {100, 100});
        block(s, "Wall", Vec3(wall_x, 1, 0), Vec3(2, 2, 30));
        s.create_object("Deer").add<host::NavAgent>();
        return true;
    });
    host::Navigation& nav = *world.system<host::Navigation>();
    // The step after the load gives the navigation system its turn, so a build put off until then
    // is counted too.
    const auto builds_after_load = [&] {
        EXPECT_TRUE(world.load_scene_now("Walled"));
        world.step();
        return nav.mesh().builds();
    };
    // The later counts are compared with this one and not with fixed numbers, so builds made
    // before this point do not matter.
    const int first = builds_after_load();
    EXPECT_EQ(builds_after_load(), first) << "the same scene again";
    EXPECT_FALSE(nav.mesh().empty());
    // The path still goes round the wall on the kept mesh.
    EXPECT_FALSE(nav.sample_position(Vec3(wall_x, 0, 0), 0.1f, host::kAllAreas).has_value());

    wall_x = -20;
    EXPECT_EQ(builds_after_load(), first + 1) << "a moved wall";
    EXPECT_FALSE(nav.sample_position(Vec3(-20, 0, 0), 0.1f, host::kAllAreas).has_value());
    // The wall's former place is walkable again, so the new mesh has replaced the old one and was
    // not merely cut a second time.
    EXPECT_TRUE(nav.sample_position(Vec3(10, 0, 0), 0.1f, host::kAllAreas).has_value());

    // Nothing has changed since the last load, so the extra build can only come from this call.
    nav.rebuild();
    EXPECT_EQ(nav.mesh().builds(), first + 2) << "asked for";
}

}  // namespace
