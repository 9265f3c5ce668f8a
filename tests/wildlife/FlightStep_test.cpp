// The run-away step of NearFlight and TimedFlight: facing away, the flight point,
// the nearest walkable point, and what happens without one.
#include "wildlife/FlightStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "host/animation/animation.h"
#include "host/navigation/nav_agent.h"
#include "support/wildlife_world.h"
#include "wildlife/NearFlight.h"
#include "wildlife/TimedFlight.h"

namespace {

using host::Vec3;

// Checks one flight plan at a time for two kinds of runner that share a helper. The helper builds
// ground, player and animal, and the first world step then makes the runner plan. The tests read
// the result from the agent's destination and the animal's facing.
class RunFromTest : public test_support::WildlifeWorld {
protected:
    // Ground 20 × 20 around the origin, an animal at the origin facing east
    // and a player; the animal's own start plan is made before the test's.
    template <class Runner>
    Runner& animal(Vec3 player_at, float multiply_by) {
        ground(20);
        player = &make_at("Player", player_at);
        host::GameObject& o = make("Gazelle (3)");
        o.transform().set_euler_angles({0, 90, 0});
        agent = &o.add<host::NavAgent>();
        // With no speed the animal stays at the origin, so the expected points can be worked out
        // exactly.
        agent->speed = 0;
        clips = &o.add<host::ClipPlayer>();
        clips->clip_names = {"Run"};
        auto& runner = o.add<Runner>();
        // The player and the multiplier must be set before the first step, because that step
        // already plans with them.
        runner.player = player;
        runner.multiplyBy = multiply_by;
        return runner;
    }
    Vec3 forward() const { return agent->transform().forward(); }

    host::GameObject* player = nullptr;
    host::NavAgent* agent = nullptr;
    host::ClipPlayer* clips = nullptr;
};

TEST_F(RunFromTest, APlayerDueNorthSendsTheAnimalSouthToTheFlightPoint) {
    animal<TimedFlight>({0, 0, 10}, 6);
    world.step();
    EXPECT_NEAR(forward().z, -1, 1e-5f);
    // Away from a player at z = 10 is (0, 0, -1); times 6 that gives (0, 0, -6).
    EXPECT_NEAR(glm::length(agent->destination() - Vec3(0, 0, -6)), 0, 1e-4f);
    EXPECT_NE(std::find(clips->history().begin(), clips->history().end(), "play Run"),
              clips->history().end());
}

TEST_F(RunFromTest, AFlightPointOffTheGroundSnapsToTheNearestWalkablePointWithinFive) {
    animal<TimedFlight>({0, 0, 10}, 13);
    world.step();
    // The ground ends at z = -10. The flight point at -13 lies 3 beyond it, so the edge is taken.
    EXPECT_NEAR(glm::length(agent->destination() - Vec3(0, 0, -10)), 0, 1e-4f);
}

TEST_F(RunFromTest, WithNoWalkablePointWithinFiveTheAgentKeepsItsDestination) {
    // At -16 the flight point is 6 beyond the edge, just too far to snap.
    auto& runner = animal<TimedFlight>({0, 0, 10}, 16);
    world.step();
    EXPECT_FALSE(agent->has_destination());
    agent->set_destination({3, 0, 3});
    runner.FlightStep();
    EXPECT_EQ(agent->destination(), Vec3(3, 0, 3));
}

TEST_F(RunFromTest, APlayerOnTheAnimalsSpotLeavesItsFacing) {
    animal<TimedFlight>({0, 0, 0}, 4);
    world.step();
    EXPECT_NEAR(forward().x, 1, 1e-5f);
    const Vec3 d = agent->destination();
    EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z));
    // There is no direction away from a player at distance zero, so the old facing, east, is used:
    // 4 × (1, 0, 0).
    EXPECT_NEAR(glm::length(d - Vec3(4, 0, 0)), 0, 1e-4f);
}

TEST_F(RunFromTest, NavMeshRunKeepsLevelButMoveAiTiltsAwayFromAPlayerAbove) {
    {
        animal<TimedFlight>({0, 8, 8}, 2);
        world.step();
        // Away from (0, 8, 8) is (0, -0.71, -0.71), so a runner that keeps the height difference
        // has y below -0.5.
        EXPECT_LT(forward().y, -0.5f);  // looks down and away
    }
    world.load_scene_now("Test");
    {
        animal<NearFlight>({0, 8, 8}, 2);
        world.step();
        EXPECT_NEAR(forward().y, 0, 1e-5f);
        EXPECT_NEAR(forward().z, -1, 1e-5f);
        const Vec3 euler = agent->transform().local_euler_angles();
        EXPECT_NEAR(euler.x, 0, 1e-3f);
        EXPECT_NEAR(euler.z, 0, 1e-3f);
    }
}

}  // namespace
