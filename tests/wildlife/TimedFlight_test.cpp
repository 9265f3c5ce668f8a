// Prey that re-plans its run every 5 seconds of game time.
#include "wildlife/TimedFlight.h"

#include <gtest/gtest.h>

#include "host/navigation/nav_agent.h"
#include "support/wildlife_world.h"

namespace {

// A runner plans once at its start and again when game time passes next_turn_time; the test counts
// the destinations set on its agent to see each plan, with a pause in between.
class MoveAiTest : public test_support::WildlifeWorld {};

TEST_F(MoveAiTest, PlansAtStartThenOnceGameTimeHasPassedFiveSecondsAndPauseHoldsIt) {
    ground();
    host::GameObject& player = make_at("Player", {0, 0, 30});
    host::GameObject& o = make("Gazelle (5)");
    auto& agent = o.add<host::NavAgent>();
    // Keeps the animal in place, so only the timer matters.
    agent.speed = 0;
    auto& runner = o.add<TimedFlight>();
    runner.player = &player;
    runner.multiplyBy = 5;
    world.step();
    const double started = world.time().time;
    EXPECT_EQ(agent.destinations_set(), 1);
    EXPECT_FLOAT_EQ(runner.next_turn_time(), static_cast<float>(started + 5));

    // Ten unpaused seconds would span the 5 s interval twice.
    world.set_time_scale(0);
    run_for(10);
    EXPECT_EQ(agent.destinations_set(), 1);
    world.set_time_scale(1);

    while (world.time().time + world.frame_time() <= runner.next_turn_time()) world.step();
    // The loop stops one frame short of the turn time, so the next step must re-plan.
    EXPECT_EQ(agent.destinations_set(), 1);
    world.step();
    EXPECT_EQ(agent.destinations_set(), 2);
    EXPECT_FLOAT_EQ(runner.next_turn_time(), static_cast<float>(world.time().time + 5));
    world.step();
    EXPECT_EQ(agent.destinations_set(), 2);
}

}  // namespace
