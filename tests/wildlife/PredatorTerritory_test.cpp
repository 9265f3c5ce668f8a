// Territories: who entering and leaving counts for the predator.
#include "wildlife/PredatorTerritory.h"

#include <gtest/gtest.h>

#include "host/navigation/nav_agent.h"
#include "host/physics/character_mover.h"
#include "host/physics/collider.h"
#include "support/wildlife_world.h"
#include "wildlife/Predator.h"

namespace {

// Moves tagged visitors in and out of a trigger box and checks the flag that the box sets on a
// predator, together with the lines it logs. The fixture links the box to a motionless predator;
// the tests then place visitors by position and let the world run briefly so that the crossing is
// noticed.
struct CrossingCase {
    const char* tag;
    bool counts;
    const char* entry_line;  // "" when nothing is logged
};

class Territory : public test_support::WildlifeWorld,
                  public ::testing::WithParamInterface<CrossingCase> {
protected:
    Territory() {
        ground();
        host::GameObject& lion = make("LionSV");
        lion.add<host::NavAgent>().speed = 0;
        lion.add<host::StateMachine>();
        predator = &lion.add<Predator>();
        host::GameObject& area = make("Territory");
        auto& volume = area.add<host::BoxVolume>();
        // Centred on the origin, the box reaches from -10 to 10 in x and z, so a visitor at x = 30
        // is well outside.
        volume.size = {20, 4, 20};
        volume.is_trigger = true;
        area.add<PredatorTerritory>().Object_ = predator;
    }

    Predator* predator = nullptr;
};

TEST_P(Territory, EntryAndExitSetTheFlagOnlyForPlayersAndVehicles) {
    const CrossingCase& c = GetParam();
    host::GameObject& visitor = make_at("Visitor", {30, 1, 0});
    visitor.set_tag(c.tag);
    visitor.add<host::CharacterMover>();
    // One step with the visitor outside comes first, so that the move to the origin is a real
    // entry.
    world.step();
    EXPECT_FALSE(predator->movement);

    visitor.transform().set_position({0, 1, 0});
    run_for(0.1);
    EXPECT_EQ(predator->movement, c.counts);
    // An empty entry line starts with the terminating zero, which reads as false and so expects no
    // line at all.
    EXPECT_EQ(lines_with("collided"), *c.entry_line ? 1 : 0);
    if (*c.entry_line) {
        EXPECT_EQ(lines_with(c.entry_line), 1);
    }

    visitor.transform().set_position({30, 1, 0});
    run_for(0.1);
    EXPECT_FALSE(predator->movement);
    EXPECT_EQ(lines_with("exit---Visitor"), c.counts ? 1 : 0);
}

// Flesh is logged on entry but neither sets the flag nor logs an exit.
INSTANTIATE_TEST_SUITE_P(Cases, Territory,
                         ::testing::Values(CrossingCase{"Player", true, "collided---Visitor"},
                                           CrossingCase{"Vehicle", true, "collided---Visitor"},
                                           CrossingCase{"Flesh", false, "collided-Flesh--Visitor"},
                                           CrossingCase{"Untagged", false, ""}));

// A plain test on a parameterised fixture has no parameter, so GetParam must not be called here.
TEST_F(Territory, AnExitClearsTheFlagEvenWithAnotherPlayerStillInside) {
    host::GameObject& first = make_at("First", {0, 1, 0});
    first.set_tag("Player");
    first.add<host::CharacterMover>();
    host::GameObject& second = make_at("Second", {2, 1, 0});
    second.set_tag("Vehicle");
    second.add<host::CharacterMover>();
    run_for(0.1);
    EXPECT_TRUE(predator->movement);
    // Deactivating a visitor counts as its exit. The flag is a single bool and not a count of
    // visitors, so it drops although First still stands at the origin.
    second.set_active(false);
    run_for(0.1);
    EXPECT_FALSE(predator->movement);
}

}  // namespace
