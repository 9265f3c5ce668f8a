// The route walker: a loop of points, each taken before the agent stops.
#include "wildlife/LoopWalker.h"

#include <gtest/gtest.h>

#include "host/animation/animation.h"
#include "host/core/world.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"

namespace {

// Walks an agent around three points on a large ground and watches its destination change. The
// fixture leaves the walker disabled, so each test can first alter the agent or the points and
// then enable it to start the walk. Progress is read from the agent, frame by frame, and not from
// the walker.
class Walker : public ::testing::Test {
protected:
    Walker() {
        world.register_scene("S", [](host::Scene&, std::string&) { return true; });
        world.load_scene_now("S");
        host::Scene& scene = world.scene();
        scene.create_object("Ground").add<host::NavArea>().size = {200, 200};
        host::GameObject& jeep = scene.create_object("JeepMover");
        agent = &jeep.add<host::NavAgent>();
        agent->speed = 8;
        animator = &jeep.add<host::StateMachine>();
        walker = &jeep.add<LoopWalker>();
        // Disabled before its points are added and before the first step, so nothing is planned
        // during the setup.
        walker->set_enabled(false);
        for (host::Vec3 p : points) {
            host::GameObject& point = scene.create_object("Point");
            point.transform().set_position(p);
            walker->points.emplace_back(&point);
        }
        world.step();
    }

    const std::vector<host::Vec3> points{{20, 0, 0}, {20, 0, 20}, {0, 0, 20}};
    host::World world;
    host::NavAgent* agent = nullptr;
    host::StateMachine* animator = nullptr;
    LoopWalker* walker = nullptr;
};

TEST_F(Walker, EnablingStartsTheWalkTowardTheFirstPoint) {
    EXPECT_FALSE(agent->has_destination());
    world.step_frames(10);
    EXPECT_FALSE(agent->has_destination());
    walker->set_enabled(true);
    world.step();
    EXPECT_EQ(agent->destination(), points[0]);
    EXPECT_FALSE(agent->auto_braking);
    EXPECT_TRUE(animator->get_bool("walk"));
    EXPECT_FALSE(animator->get_bool("idle"));
}

TEST_F(Walker, VisitsTheLoopInOrderTakingEachPointBeforeStopping) {
    walker->set_enabled(true);
    std::vector<host::Vec3> visited;
    float slowest_at_switch = 1e9f;
    float remaining_before = 0;
    // A change of destination marks a new visit. Five visits cover the loop once and two points
    // more, which shows the wrap; the limit of 1200 frames ends the test if the walker gets stuck.
    for (int frame = 0; frame < 60 * 20 && visited.size() < 5; ++frame) {
        world.step();
        if (visited.empty() || agent->destination() != visited.back()) {
            if (!visited.empty()) {
                // Once the destination has changed, the agent measures to the new point, so the
                // distance to the old one has to come from the frame before.
                EXPECT_LT(remaining_before, 0.5f);
                slowest_at_switch = std::min(slowest_at_switch, glm::length(agent->velocity()));
            }
            visited.push_back(agent->destination());
        }
        remaining_before = agent->remaining_distance();
    }
    EXPECT_EQ(visited,
              (std::vector<host::Vec3>{points[0], points[1], points[2], points[0], points[1]}));
    EXPECT_GT(slowest_at_switch, 1);  // it never came to a stop
}

TEST_F(Walker, ADisabledAgentIsNotSentAnywhere) {
    agent->set_enabled(false);
    // The walker runs here while its agent is off, so it must check the agent before it sends it
    // anywhere.
    walker->set_enabled(true);
    world.step_frames(3);
    EXPECT_FALSE(agent->has_destination());
}

TEST_F(Walker, WithoutPointsNothingHappens) {
    walker->points.clear();
    walker->set_enabled(true);
    world.step_frames(3);
    // The direct call must cope with an empty list too, not just the walker's own frames.
    walker->GotoNextPoint();
    EXPECT_FALSE(agent->has_destination());
}

}  // namespace
