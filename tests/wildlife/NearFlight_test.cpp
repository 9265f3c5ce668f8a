// Prey that runs whenever the player is within 10: the ranges and the
// re-plan every frame.
#include "wildlife/NearFlight.h"

#include <gtest/gtest.h>

#include "host/navigation/nav_agent.h"
#include "support/wildlife_world.h"

namespace {

// Counts what a runner logs and plans per frame at a fixed distance from the player. Each case
// holds the counts expected for one frame, and the test compares them with the totals of three
// frames.
struct RangeCase {
    float distance;
    int notice_lines;  // per frame
    int run_lines;
    int plans;
};

class NavMeshRunRanges : public test_support::WildlifeWorld,
                         public ::testing::WithParamInterface<RangeCase> {};

TEST_P(NavMeshRunRanges, LogUnder20AndRePlanEveryFrameUnder10) {
    const RangeCase& c = GetParam();
    ground();
    host::GameObject& player = make_at("Player", {0, 0, c.distance});
    host::GameObject& o = make("Gazelle (4)");
    auto& agent = o.add<host::NavAgent>();
    // The animal must stand still, or fleeing would change the distance between the counted
    // frames.
    agent.speed = 0;
    auto& runner = o.add<NearFlight>();
    runner.player = &player;
    runner.multiplyBy = 5;
    world.step();  // the start plans once
    // The plan made at the start is subtracted and its log lines are cleared, so that just the
    // three frames count.
    const int after_start = agent.destinations_set();
    log.clear();
    world.step_frames(3);
    EXPECT_EQ(lines_with("dis---under--18"), 3 * c.notice_lines);
    EXPECT_EQ(lines_with("dis---under--10"), 3 * c.run_lines);
    EXPECT_EQ(agent.destinations_set() - after_start, 3 * c.plans);
}

// Both limits are exclusive: at 20 nothing is logged, and at 10 the player is noticed but not fled
// from.
INSTANTIATE_TEST_SUITE_P(Cases, NavMeshRunRanges,
                         ::testing::Values(RangeCase{15, 1, 0, 0}, RangeCase{9, 1, 1, 1},
                                           RangeCase{20, 0, 0, 0}, RangeCase{10, 1, 0, 0}));

}  // namespace
