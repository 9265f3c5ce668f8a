// Engine pitch from the speed of the vehicle's body, unclamped.
#include "player/EnginePitch.h"

#include <gtest/gtest.h>

#include "host/audio/audio.h"
#include "host/core/reflect.h"
#include "host/physics/body.h"
#include "support/play_world.h"

namespace {

// Gives a vehicle's body a velocity, steps the world and reads the pitch EnginePitch wrote to its
// sound source. The source shares the component's object while the body sits on the parent. A
// second test runs the registered scene checks on a component that has neither.
class VehicleSoundTest : public test_support::PlayWorld {};

TEST_F(VehicleSoundTest, PitchRisesWithSpeedFromHalfAtRestPastOne) {
    auto& jeep = make("Jeep");
    auto& body = jeep.add<host::Body>();
    // Gravity would add speed during the step and shift the expected pitch.
    body.use_gravity = false;
    auto& engine = make("Engine", &jeep);
    auto& source = engine.add<host::SoundSource>();
    auto& sound = engine.add<EnginePitch>();
    struct Case {
        host::Vec3 velocity;
        float pitch;
    };
    // The rows fit 0.5 + speed / 16: {3, 0, 4} has length 5 and gives 0.8125. Speed 16 gives 1.5,
    // so nothing caps the pitch at 1.
    for (const Case& c : {Case{{0, 0, 0}, 0.5f}, Case{{0, 0, 4}, 0.75f}, Case{{8, 0, 0}, 1},
                          Case{{0, 0, -16}, 1.5f}, Case{{3, 0, 4}, 0.8125f}}) {
        body.velocity = c.velocity;
        world.step();
        EXPECT_FLOAT_EQ(sound.CurrentSpeed(), host::length(c.velocity));
        EXPECT_FLOAT_EQ(source.pitch, c.pitch) << host::length(c.velocity);
    }
}

TEST_F(VehicleSoundTest, SceneDataNeedsASourceAndABody) {
    auto& lone = make("Lone").add<EnginePitch>();
    const auto* type = host::Registry::instance().type_of(lone);
    ASSERT_NE(type, nullptr);
    host::CheckReport report;
    for (const auto& check : type->checks) check(lone, report);
    EXPECT_EQ(report.size(), 2u);
}

}  // namespace
