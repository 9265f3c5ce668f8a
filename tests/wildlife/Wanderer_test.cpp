// The wanderer: one target per approach, running and idling, its own
// gravity, and no lost direction on its target.
#include "wildlife/Wanderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/animation/animation.h"
#include "host/physics/character_mover.h"
#include "host/physics/collider.h"
#include "support/wildlife_world.h"

namespace {

using host::Vec3;

// The fixture places a wanderer and a player, and the tests steer the wanderer through the
// distance between them. A test sets that distance with player_at, steps the world and reads the
// state, the target, the log or the clip history. State 0 is the run toward a target and state 1
// the idle stand. Falling is checked separately, through the height, the grounded flag and the
// fall velocity.
class EnemyTest : public test_support::WildlifeWorld {
protected:
    Wanderer& wanderer(Vec3 at = {0, 1, 0}) {
        // Fifty units off, well past the noticing distance of 20, so the first step does not start
        // an approach.
        player = &make_at("Player", {0, 1, 50});
        host::GameObject& o = make_at("Wanderer", at);
        o.add<host::CharacterMover>();
        poses = &o.add<host::ClipPlayer>();
        poses->clip_names = {"Run", "Idle"};
        auto& e = o.add<Wanderer>();
        e.Player_ = player;
        return e;
    }
    // Measured from where the wanderer is now, at its own height, so the distance is exact. It has
    // to be called again after the wanderer moves.
    void player_at(float distance) {
        const Vec3 here = enemy_position();
        player->transform().set_position({here.x + distance, here.y, here.z});
    }
    Vec3 enemy_position() { return world.scene().find("Wanderer")->transform().position(); }
    bool history_has(const std::string& entry) const {
        for (const auto& h : poses->history()) {
            if (h == entry) return true;
        }
        return false;
    }

    host::GameObject* player = nullptr;
    host::ClipPlayer* poses = nullptr;
};

TEST_F(EnemyTest, EachApproachDrawsOneTargetOnTheMapAndKeepsIt) {
    auto& e = wanderer();
    world.step();
    EXPECT_TRUE(history_has("queue Idle"));
    player_at(9);
    world.step();
    const Vec3 first = e.targetPosition;
    EXPECT_EQ(first.x, std::floor(first.x));
    EXPECT_EQ(first.z, std::floor(first.z));
    EXPECT_GE(first.x, -200);
    EXPECT_LT(first.x, 200);
    EXPECT_GE(first.z, -200);
    EXPECT_LT(first.z, 200);
    EXPECT_FLOAT_EQ(first.y, enemy_position().y);
    EXPECT_EQ(e.current_state(), 0);

    // Neither staying near nor drifting out to 10.5 may draw a new target; only leaving to 12,
    // where it turns idle, ends the approach.
    for (float d : {9.f, 10.5f, 5.f}) {
        player_at(d);
        world.step();
        EXPECT_EQ(e.targetPosition.x, first.x) << "at " << d;
        EXPECT_EQ(e.targetPosition.z, first.z) << "at " << d;
    }
    player_at(12);
    world.step();
    EXPECT_EQ(e.current_state(), 1);
    player_at(9);
    world.step();
    // One differing coordinate is enough, since two separate draws may share the other.
    EXPECT_TRUE(e.targetPosition.x != first.x || e.targetPosition.z != first.z);
}

TEST_F(EnemyTest, OnlyAPlayerUnderTwentyIsNoticedAndFartherNothingChanges) {
    auto& e = wanderer();
    world.step();
    struct Step {
        float distance;
        int state;
        int notice_lines;
        int run_lines;
    };
    // At 25 and 20 the state from the step before is kept and nothing is logged, once while
    // running and once while idle. At 10.5 the player is noticed, but an idle wanderer does not
    // start to run.
    const Step steps[] = {{9, 0, 1, 1},  {25, 0, 0, 0}, {20, 0, 0, 0},
                          {15, 1, 1, 0}, {25, 1, 0, 0}, {10.5f, 1, 1, 0}};
    for (const Step& s : steps) {
        // Cleared for each step, so the line counts belong to that distance alone.
        log.clear();
        player_at(s.distance);
        world.step();
        EXPECT_EQ(e.current_state(), s.state) << "at " << s.distance;
        EXPECT_EQ(lines_with("dis---under--18"), s.notice_lines) << "at " << s.distance;
        EXPECT_EQ(lines_with("dis---under--10"), s.run_lines) << "at " << s.distance;
    }
}

TEST_F(EnemyTest, RunsTowardItsTargetOnlyWhileThePlayerIsNear) {
    host::GameObject& floor = make("Floor");
    floor.add<host::PlaneSurface>();
    auto& e = wanderer();
    world.step();
    player_at(9);
    world.step();
    // Replaced after the approach has drawn its random target; set earlier, it would be
    // overwritten. Straight along x, progress can be read from one coordinate.
    e.targetPosition = {40, 0, 0};
    const Vec3 start = enemy_position();
    for (int i = 0; i < 60; ++i) {
        // The wanderer moves each frame, so the player is put back at 9 to keep the run going.
        player_at(9);
        world.step();
    }
    EXPECT_GT(enemy_position().x, start.x + 1);
    EXPECT_TRUE(history_has("cross-fade Run"));
    player_at(15);
    world.step();
    const Vec3 stopped = enemy_position();
    run_for(1);
    EXPECT_EQ(enemy_position(), stopped);
    EXPECT_TRUE(history_has("cross-fade Idle"));
}

struct FallCase {
    float gravity_mult;
    float after_one_second;
};

class Falling : public EnemyTest, public ::testing::WithParamInterface<FallCase> {};

// The expected speed is -90 times GravityMult after one second: 2 gives -180 and 0 gives no fall
// at all. There is no floor, and the player stays at least 50 units away.
TEST_P(Falling, OffTheGroundTheFallingSpeedGrowsByNinetyPerSecond) {
    auto& e = wanderer({0, 30, 0});
    e.GravityMult = GetParam().gravity_mult;
    run_for(1);
    EXPECT_NEAR(e.fall_velocity(), GetParam().after_one_second, 0.01f);
    EXPECT_FALSE(e.grounded());
}

INSTANTIATE_TEST_SUITE_P(Cases, Falling,
                         ::testing::Values(FallCase{1, -90}, FallCase{2, -180}, FallCase{0, 0}));

TEST_F(EnemyTest, OnTheGroundTheFallingSpeedIsKeptNotReset) {
    host::GameObject& floor = make("Floor");
    floor.add<host::PlaneSurface>();
    auto& e = wanderer({0, 1.5f, 0});
    world.step();
    for (int i = 0; i < 30; ++i) {
        player_at(9);
        world.step();
    }
    // Must hold first: a speed read in the air would still be growing and could not be compared
    // later.
    ASSERT_TRUE(e.grounded());
    const float kept = e.fall_velocity();
    EXPECT_LT(kept, 0);
    for (int i = 0; i < 30; ++i) {
        player_at(9);
        world.step();
    }
    EXPECT_FLOAT_EQ(e.fall_velocity(), kept);
    EXPECT_NEAR(enemy_position().y, 1, 1e-3f);
}

TEST_F(EnemyTest, StandingOnItsTargetKeepsItsFacingAndNeverGoesNaN) {
    host::GameObject& floor = make("Floor");
    floor.add<host::PlaneSurface>();
    auto& e = wanderer({3, 1, 4});
    e.transform().set_euler_angles({0, 30, 0});
    // Straight below the wanderer, so the horizontal direction to it has zero length, and
    // normalizing that would give NaN.
    e.targetPosition = {3, 0, 4};
    const host::Quat facing = e.transform().rotation();
    run_for(1);
    const host::Quat now = e.transform().rotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(glm::dot(now, facing)), 1, 1e-5f);
    const Vec3 p = enemy_position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
