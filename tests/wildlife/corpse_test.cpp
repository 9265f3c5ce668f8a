// A dead animal stays where it fell: none of the prey movers moves, turns or
// runs its body once its health has reached death.
#include "wildlife/corpse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "host/animation/animation.h"
#include "host/navigation/nav_agent.h"
#include "hunted_animal.h"
#include "support/wildlife_world.h"
#include "wildlife/NearFlight.h"
#include "wildlife/TimedFlight.h"
#include "wildlife/WaypointFlight.h"

namespace {

using host::Vec3;

// Animals are given a health bar and one of three movers, killed through HealthStatus and then
// watched while the player circles them. The agent's state, destination count, position and
// rotation are noted after the death and must not change. A second test pins when is_corpse turns
// true, which depends on the health and not on the hit.
class Corpse : public test_support::WildlifeWorld {};

// A mover's label for the failure trace, and the function that adds and configures it on an
// animal.
struct MoverCase {
    const char* name;
    std::function<void(host::GameObject& animal, host::GameObject& player)> give;
};

TEST_F(Corpse, NoMoverMovesOrTurnsAnAnimalKilledWithThePlayerClose) {
    const MoverCase cases[] = {
        {"MoveAway_Script",
         [this](host::GameObject& animal, host::GameObject& player) {
             auto& flee = animal.add<WaypointFlight>();
             flee.Character_Player = &player;
             flee.points = {&make_at("P1", {5, 0, 0}), &make_at("P2", {-5, 0, 0})};
             flee.AgentSpeed = 3;
             flee.stoppingDistance = 8;
         }},
        {"NavMeshRun",
         [](host::GameObject& animal, host::GameObject& player) {
             auto& run = animal.add<NearFlight>();
             run.player = &player;
             run.multiplyBy = 6;
         }},
        {"MoveAi",
         [](host::GameObject& animal, host::GameObject& player) {
             auto& run = animal.add<TimedFlight>();
             run.player = &player;
             run.multiplyBy = 6;
         }},
    };
    ground();
    for (const MoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case shares one world, so the mover's name is added to keep the objects of
        // different cases apart.
        host::GameObject& player =
            make_at((std::string("ThirdPersonController (Player) ") + c.name).c_str(), {0, 0, 3});
        host::GameObject& animal = make_at((std::string("Gazelle ") + c.name).c_str(), {0, 0, 0});
        animal.set_tag("Flesh");
        auto& agent = animal.add<host::NavAgent>();
        animal.add<host::StateMachine>();
        animal.add<host::ClipPlayer>();
        AnimalHealth& health = test_support::give_health_bar(animal);
        c.give(animal, player);
        // Half a second alive with the player 3 units away, so the mover has had its chance to
        // start before the kill.
        run_for(0.5);

        // Killed while it recovers from an earlier hit: no new reaction holds it.
        health.getHit_Status = false;
        // Five times the bar's 100, so a single hit is fatal.
        ShotDamage::Health_Decrease_Value = 500;
        health.HealthStatus();
        // If the animal were still alive, the checks below would say nothing about corpses, so the
        // test ends here.
        ASSERT_TRUE(wildlife::is_corpse(animal));
        const int destinations = agent.destinations_set();
        const Vec3 where = animal.transform().position();
        const host::Quat facing = animal.transform().rotation();
        // The player walks round the body: a live animal would turn and run.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            // A circle of radius 3 keeps the player close while its direction changes. The 360
            // frames cover 18 radians, nearly three rounds, and outlast the 5 s after which
            // TimedFlight plans again.
            player.transform().set_position(
                {3 * std::sin(frame * 0.05f), 0, 3 * std::cos(frame * 0.05f)});
            world.step();
        }
        EXPECT_FALSE(agent.enabled());
        EXPECT_EQ(agent.destinations_set(), destinations);
        EXPECT_EQ(animal.transform().position(), where);
        EXPECT_EQ(animal.transform().rotation(), facing);
    }
}

TEST_F(Corpse, AnAnimalIsACorpseOnlyOnceItsHealthHasReachedDeath) {
    ground();
    host::GameObject& animal = make("Gazelle (1)");
    animal.set_tag("Flesh");
    AnimalHealth& health = test_support::give_health_bar(animal, 100);
    world.step();
    // The first hit leaves 100 - 60 = 40, wounded but alive; the second takes more than is left
    // and kills.
    ShotDamage::Health_Decrease_Value = 60;
    health.HealthStatus();
    EXPECT_FALSE(wildlife::is_corpse(animal));
    health.HealthStatus();
    EXPECT_TRUE(wildlife::is_corpse(animal));
    // An object that carries no health is not a corpse.
    EXPECT_FALSE(wildlife::is_corpse(make("Rock")));
}

}  // namespace
