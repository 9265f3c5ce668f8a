// The tumbling body: 5 degrees a frame until it meets the water ground.
#include "wildlife/CorpseRoll.h"

#include <gtest/gtest.h>

#include "host/animation/animation.h"
#include "host/physics/collider.h"
#include "host/physics/physics.h"
#include "support/wildlife_world.h"

namespace {

// Puts a body in a small world, steps it frame by frame and reads its z angle, its flag and its
// clip player. Collisions are made by hand: the helper builds a named object and passes it
// straight to the handler, so no physics contact has to happen first.
class BodyRotateTest : public test_support::WildlifeWorld {
protected:
    BodyRotateTest() {
        host::GameObject& o = make("Body");
        self = &o.add<host::SphereVolume>();
        clips = &o.add<host::ClipPlayer>();
        tumble = &o.add<CorpseRoll>();
    }
    void touch(const char* name) {
        auto& other = make(name).add<host::BoxVolume>();
        tumble->on_collision(host::Collision{other, *self});
    }
    float roll() const { return tumble->transform().local_euler_angles().z; }

    host::SphereVolume* self = nullptr;
    host::ClipPlayer* clips = nullptr;
    CorpseRoll* tumble = nullptr;
};

// Three frames give 15 and two longer ones 25, so the angle counts frames and not seconds.
TEST_F(BodyRotateTest, RollsFiveDegreesEveryFrameWhateverTheFrameTime) {
    world.step_frames(3);
    EXPECT_NEAR(roll(), 15, 1e-3f);
    world.set_frame_time(1.f / 10);
    world.step_frames(2);
    EXPECT_NEAR(roll(), 25, 1e-3f);
}

TEST_F(BodyRotateTest, KeepsRollingAfterARockAndStopsForGoodAtTheWaterGround) {
    world.step();
    touch("Rock");
    EXPECT_EQ(lines_with("Rockcollll"), 1);
    world.step();
    EXPECT_TRUE(tumble->canRotate);
    EXPECT_NEAR(roll(), 10, 1e-3f);
    EXPECT_TRUE(clips->enabled());
    touch("PlaneWaterGround");
    EXPECT_FALSE(tumble->canRotate);
    EXPECT_FALSE(clips->enabled());
    world.step_frames(3);
    EXPECT_NEAR(roll(), 10, 1e-3f);
    // A harmless touch after the stop must not start the roll again; the angle stays at 10.
    touch("Rock");
    world.step();
    EXPECT_NEAR(roll(), 10, 1e-3f);
}

TEST_F(BodyRotateTest, ANameThatOnlyResemblesTheWaterGroundDoesNotStopIt) {
    world.step();
    // One name differs in case and the other has a suffix, so the match must be exact and
    // case-sensitive.
    touch("planewaterground");
    touch("PlaneWaterGround (1)");
    EXPECT_TRUE(tumble->canRotate);
}

}  // namespace
