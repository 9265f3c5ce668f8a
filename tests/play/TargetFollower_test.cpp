// An agent steered toward a moving target.
#include "play/TargetFollower.h"

#include <gtest/gtest.h>

#include "host/navigation/nav_agent.h"
#include "support/wildlife_world.h"

namespace {

class DestinationTest : public test_support::WildlifeWorld {};

TEST_F(DestinationTest, TheAgentFollowsTheTargetWhereverItGoes) {
    ground();
    host::GameObject& target = make_at("Jeep", {10, 0, 0});
    host::GameObject& o = make("Dog");
    auto& agent = o.add<host::NavAgent>();
    o.add<TargetFollower>().destination = &target;
    world.step();
    EXPECT_EQ(agent.destination(), host::Vec3(10, 0, 0));
    // Each move gets only one step before the check, so the destination has to be refreshed every
    // frame, not just once at the start.
    for (float z : {2.f, 4.f, 6.f}) {
        target.transform().set_position({10, 0, z});
        world.step();
        EXPECT_EQ(agent.destination(), host::Vec3(10, 0, z));
    }
    // Until here only the destination was checked; five seconds give the agent time to walk there.
    run_for(5);
    EXPECT_LT(host::distance(o.transform().position(), target.transform().position()), 0.1f);
}

}  // namespace
