// A fixed local yaw, held every frame.
#include "wildlife/FixedYaw.h"

#include <gtest/gtest.h>

#include "support/wildlife_world.h"

namespace {

// Checks that a component writes a constant local rotation over whatever the object had, at the
// first step and again after a later turn.
class PositionerTest : public test_support::WildlifeWorld {};

TEST_F(PositionerTest, HoldsTheLocalYawWhateverTurnsIt) {
    host::GameObject& o = make("Sign");
    o.transform().set_local_euler_angles({10, 80, 5});
    o.add<FixedYaw>();
    world.step();
    const host::Vec3 e = o.transform().local_euler_angles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    // The angle reads back between 0 and 360, so a yaw of -17.085 appears as 342.915.
    EXPECT_NEAR(e.y, 360 - 17.085f, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    o.transform().rotate({0, 45, 0});
    world.step();
    EXPECT_NEAR(o.transform().local_euler_angles().y, 360 - 17.085f, 1e-3f);
}

}  // namespace
