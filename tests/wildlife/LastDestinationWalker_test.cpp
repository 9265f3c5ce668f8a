// The slow agent: the last active destination when play starts.
#include "wildlife/LastDestinationWalker.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/navigation/nav_agent.h"
#include "support/wildlife_world.h"

namespace {

using host::Vec3;

// Checks which destination a walker picks from a list in which some entries are switched off. Each
// case gives the active flags and the expected point; the test builds the objects from them, takes
// one step and reads the agent.
struct DestinationCase {
    std::vector<bool> active;  // D1, D2, D3
    Vec3 goes_to;
};

class AgentcontrollerTest : public test_support::WildlifeWorld,
                            public ::testing::WithParamInterface<DestinationCase> {};

TEST_P(AgentcontrollerTest, GoesSlowlyToTheLastActiveDestination) {
    const DestinationCase& c = GetParam();
    ground();
    host::GameObject& o = make("Walker");
    auto& agent = o.add<host::NavAgent>();
    auto& controller = o.add<LastDestinationWalker>();
    // The fallback sits at z = -9, off the line of the others, so a wrong choice cannot pass for
    // it.
    controller.Current_Destination = &make_at("Fallback", {0, 0, -9});
    for (std::size_t i = 0; i < c.active.size(); ++i) {
        // The entries stand at x = 3, 6 and 9. With the flags true, true, false the last active
        // one is the second, at 6.
        host::GameObject& d = make_at("D", {3.f * (i + 1), 0, 0});
        d.set_active(c.active[i]);
        controller.Destination.push_back(&d);
    }
    world.step();
    EXPECT_EQ(agent.destination(), c.goes_to);
    EXPECT_FLOAT_EQ(agent.speed, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AgentcontrollerTest,
                         ::testing::Values(DestinationCase{{true, false, true}, {9, 0, 0}},
                                           DestinationCase{{true, true, false}, {6, 0, 0}},
                                           DestinationCase{{false, false, false}, {0, 0, -9}}));

}  // namespace
