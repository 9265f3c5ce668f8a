// The second shark group: brought in and sped up on levels 11 and 20 only.
#include "wildlife/SharkWaves.h"

#include <gtest/gtest.h>

#include "game/prefs_keys.h"
#include "host/navigation/path_mover.h"
#include "support/wildlife_world.h"

namespace {

// Each case sets a level in the preferences, builds an inactive second group with two movers at
// speed 5, lets SharkWaves run for one step and checks whether the group is active and how fast
// both movers go.
struct SharkCase {
    int level;
    bool group_active;
    float speed;
};

class Sharks : public test_support::WildlifeWorld,
               public ::testing::WithParamInterface<SharkCase> {};

TEST_P(Sharks, TheLevelDecidesTheSecondGroupAndItsSpeed) {
    const SharkCase& c = GetParam();
    prefs.set_int(prefs_keys::Level, c.level);
    host::GameObject& group2 = make("Sharks2");
    auto& first = make("PA_Shark (1)", &group2).add<host::PathMover>();
    // A child without a PathMover, so the speed change has to cope with members that cannot move.
    make("Rock", &group2);
    auto& second = make("Killer_whale (1)", &group2).add<host::PathMover>();
    // The common starting speed; a case that expects 5 expects the movers to be left alone.
    first.speed = second.speed = 5;
    group2.set_active(false);
    auto& manager = make("SharksManager").add<SharkWaves>();
    manager.group2 = &group2;
    world.step();
    EXPECT_EQ(group2.active_self(), c.group_active);
    EXPECT_FLOAT_EQ(first.speed, c.speed);
    EXPECT_FLOAT_EQ(second.speed, c.speed);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sharks,
                         ::testing::Values(SharkCase{11, true, 7}, SharkCase{20, true, 9},
                                           SharkCase{12, false, 5}, SharkCase{0, false, 5}));

}  // namespace
