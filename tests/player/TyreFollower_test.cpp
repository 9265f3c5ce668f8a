// Visual tyres take the world rotation of the physics wheels each physics step.
#include "player/TyreFollower.h"

#include <gtest/gtest.h>

#include "support/play_world.h"

namespace {

class TyreRelateMove : public test_support::PlayWorld {};

TEST_F(TyreRelateMove, FrontAndRearTyresFollowTheirOwnWheel) {
    auto& car = make("Jeep");
    car.transform().set_euler_angles({0, 90, 0});
    auto& front_wheel = make("WheelF", &car);
    auto& rear_wheel = make("WheelR", &car);
    front_wheel.transform().set_local_euler_angles({30, 20, 0});
    rear_wheel.transform().set_local_euler_angles({45, 0, 0});
    auto& body = make("Body", &car);
    // The tyres hang under a body rolled by 10 degrees, the wheels directly under the car, so
    // copying local rotations would leave the tyres 10 degrees off; just a world rotation matches.
    body.transform().set_local_euler_angles({0, 0, 10});
    auto& tyres = car.add<TyreFollower>();
    tyres.Rotation_tyre_F = &front_wheel;
    tyres.Rotation_tyre_R = &rear_wheel;
    for (const char* name : {"FL", "FR"}) tyres.FrontTyres.emplace_back(&make(name, &body));
    for (const char* name : {"RL", "RR"}) tyres.BackTyres.emplace_back(&make(name, &body));
    world.step_frames(2);
    for (auto& tyre : tyres.FrontTyres) {
        // A quaternion and its negative are the same rotation, so the absolute dot product is 1
        // when the two agree, whichever sign each has.
        EXPECT_NEAR(
            glm::abs(glm::dot(tyre->transform().rotation(), front_wheel.transform().rotation())), 1,
            1e-5f);
    }
    for (auto& tyre : tyres.BackTyres) {
        EXPECT_NEAR(
            glm::abs(glm::dot(tyre->transform().rotation(), rear_wheel.transform().rotation())), 1,
            1e-5f);
    }
    // Guards against both axles following one wheel: the car's turn cancels out, leaving cos(10°)
    // × cos(7.5°), about 0.976, between the front and rear wheels.
    EXPECT_LT(glm::abs(glm::dot(tyres.FrontTyres[0]->transform().rotation(),
                                rear_wheel.transform().rotation())),
              0.999f);
}

}  // namespace
