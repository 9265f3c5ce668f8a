// A state machine switched on some time after play starts.
#include "play/DelayedAnimatorStart.h"

#include <gtest/gtest.h>

#include "host/animation/animation.h"
#include "support/wildlife_world.h"

namespace {

class GeneralDelayTest : public test_support::WildlifeWorld {};

// The delay counts scaled time. The machine is still off after 1 s, 5 s paused and 0.9 s more,
// which make 1.9 s of the 2 s needed; another 0.2 s passes the limit and switches it on.
TEST_F(GeneralDelayTest, EnablesTheStateMachineAfterItsTimeAndAPauseHoldsIt) {
    host::GameObject& bird = make("Bird");
    auto& animator = bird.add<host::StateMachine>();
    animator.set_enabled(false);
    auto& delay = make("Delay").add<DelayedAnimatorStart>();
    delay.obj = &bird;
    delay.time = 2;
    run_for(1);
    world.set_time_scale(0);
    run_for(5);
    EXPECT_FALSE(animator.enabled());
    world.set_time_scale(1);
    run_for(0.9);
    EXPECT_FALSE(animator.enabled());
    run_for(0.2);
    EXPECT_TRUE(animator.enabled());
}

}  // namespace
