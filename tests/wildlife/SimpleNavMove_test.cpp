// The route walker: a loop of points, taken before the agent stops.
#include "wildlife/SimpleNavMove.h"

#include <gtest/gtest.h>

#include "host/animation.h"
#include "host/world.h"
#include "play/kit_fakes.h"

namespace {

// A walker with three points is driven through a fake agent, which records each destination and
// lets the test dictate the remaining distance, so no real path is walked. The walker starts
// disabled; a test enables it, sets the distance and steps the world, then reads the recorded
// destinations.
class Walker : public ::testing::Test {
protected:
    Walker() {
        world.register_scene("S", [](host::Scene&, std::string&) { return true; });
        world.load_scene_now("S");
        host::Scene& scene = world.scene();
        host::GameObject& jeep = scene.create_object("JeepMover");
        agent = &jeep.add<fakes::NavAgent>();
        animator = &jeep.add<host::StateMachine>();
        walker = &jeep.add<SimpleNavMove>();
        // Disabled before the constructor's step, so that step cannot begin the walk and each test
        // picks the moment itself.
        walker->set_enabled(false);
        for (int i = 0; i < 3; ++i) {
            host::GameObject& point = scene.create_object("Point" + std::to_string(i));
            point.transform().set_position({10.f * i, 0, 1});
            walker->points.emplace_back(&point);
        }
        world.step();
    }
    host::Vec3 point(int i) const { return {10.f * i, 0, 1}; }

    host::World world;
    fakes::NavAgent* agent = nullptr;
    host::StateMachine* animator = nullptr;
    SimpleNavMove* walker = nullptr;
};

TEST_F(Walker, EnablingStartsTheWalkTowardTheFirstPoint) {
    EXPECT_TRUE(agent->destinations.empty());
    walker->set_enabled(true);
    // Far from arrival, so the step sends the agent to the first point and no further.
    agent->remaining_distance = 20;
    world.step();
    EXPECT_EQ(agent->destinations, std::vector<host::Vec3>{point(0)});
    EXPECT_FALSE(agent->auto_braking);
    EXPECT_TRUE(animator->get_bool("walk"));
    EXPECT_FALSE(animator->get_bool("idle"));
}

TEST_F(Walker, TheNextPointIsTakenBelowHalfAUnitAndTheLoopWraps) {
    walker->set_enabled(true);
    agent->remaining_distance = 20;
    world.step();
    // Exactly half a unit does not count as arrived: the comparison is strict, and 0.49 below
    // passes it.
    agent->remaining_distance = 0.5f;
    world.step();
    EXPECT_EQ(agent->destinations.size(), 1u);
    // The walk is already heading for point 0, so the next arrivals give 1 and 2, wrap to 0 and go
    // on to 1.
    for (int expected : {1, 2, 0, 1}) {
        agent->remaining_distance = 0.49f;
        world.step();
        EXPECT_EQ(agent->destinations.back(), point(expected));
    }
    EXPECT_EQ(agent->destinations.size(), 5u);
}

TEST_F(Walker, ADisabledAgentIsNotSentAnywhere) {
    agent->set_enabled(false);
    walker->set_enabled(true);
    world.step_frames(3);
    EXPECT_TRUE(agent->destinations.empty());
}

TEST_F(Walker, WithoutPointsNothingHappens) {
    walker->points.clear();
    walker->set_enabled(true);
    world.step_frames(3);
    // Called directly too, because with an empty list there is no index to take a point from.
    walker->GotoNextPoint();
    EXPECT_TRUE(agent->destinations.empty());
}

}  // namespace
