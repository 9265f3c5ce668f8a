// Anything entering the trigger switches the climbing trigger on for good.
#include "player/ClimbTriggerSwitch.h"

#include <gtest/gtest.h>

#include "host/physics/body.h"
#include "support/play_world.h"

namespace {

class EdgeClimb : public test_support::PlayWorld {};

TEST_F(EdgeClimb, AnEntryEnablesTheClimbTriggerAndAnExitLeavesIt) {
    auto& climb = make("ClimbTrigger").add<host::BoxVolume>();
    climb.is_trigger = true;
    // Switched off before the first step, so the check after that step shows the sensor does
    // nothing until something enters.
    climb.set_enabled(false);
    auto& sensor = make("Sensor");
    auto& volume = sensor.add<host::BoxVolume>();
    volume.is_trigger = true;
    auto& activate = sensor.add<ClimbTriggerSwitch>();
    activate.triggerToActivate = &climb;
    auto& walker = make("Character");
    // At speed 10 the walker goes from x 3 to about 0 in the first 0.3 seconds, then to about -10
    // in the next second. The distance check proves it has left the sensor before the trigger is
    // checked again.
    walker.transform().set_position({3, 0, 0});
    walker.add<host::SphereVolume>();
    auto& body = walker.add<host::Body>();
    body.use_gravity = false;
    body.velocity = {-10, 0, 0};
    world.step();
    EXPECT_FALSE(climb.enabled());
    run_for(0.3);
    EXPECT_TRUE(climb.enabled());
    run_for(1);
    EXPECT_GT(host::distance(walker.transform().position(), sensor.transform().position()), 3);
    EXPECT_TRUE(climb.enabled());
}

}  // namespace
