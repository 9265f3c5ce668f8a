// Predators: patrol, engagement inside the territory and closer than 21,
// chase and attack with its margin, one bite a second, and retargeting.
#include "wildlife/Predator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "host/kits/fps_player.h"
#include "host/navigation/nav_agent.h"
#include "hunted_animal.h"
#include "player/KitHealthBar.h"
#include "support/wildlife_world.h"
#include "wildlife/AnimalHealth.h"

namespace {

using host::Vec3;

// Runs a predator against two player objects, a character and a first-person one, that share one
// health bar. The fixture builds the players and the bar, and each test then creates its predator,
// places the player and steps the world. A decision made in one frame is acted on in the next, so
// tests of an effect step twice before they look. Patrols are tested with the territory flag off,
// fights with it on.
class RendomNevMesh : public test_support::WildlifeWorld {
protected:
    RendomNevMesh() {
        ground();
        // Both players start 50 away, beyond the engagement range, so nothing begins until a test
        // moves one closer.
        character = &make_at("ThirdPersonController (Player)", {0, 0, 50});
        fps_root = &make_at("FPSRoot", {0, 0, 50});
        kit = &make("FPS Player", fps_root).add<host::fps::Player>();
        fps_root->set_active(false);

        host::GameObject& manager = make("LevelManager");
        bar = &make("Bar").add<host::Slider>();
        health_bar = &manager.add<KitHealthBar>();
        health_bar->Hslider = bar;
        health_bar->PickUpBtn_ = &make("PickUp");
        health_bar->fps_ = kit;
        host::GameObject& red = make("RedBg");
        health_bar->Red_bg = &red.add<host::ClipPlayer>();
    }

    // A predator at the origin; with `still` it cannot move, so the player's
    // distance is exactly what the test sets.
    Predator& predator(bool still = true, bool with_health = true) {
        host::GameObject& o = make("LionSV (1)");
        o.set_tag("Flesh");
        agent = &o.add<host::NavAgent>();
        if (still) agent->speed = 0;
        anim = &o.add<host::StateMachine>();
        o.add<host::SoundSource>().clip = host::SoundClip("growl");
        // Left out on request, since a predator must also work without a health component.
        if (with_health) health = &test_support::give_health_bar(o);
        auto& p = o.add<Predator>();
        p.Fps_Player = fps_root;
        p.Character_Player = character;
        p.fps_health_for_Simple_Chrt = health_bar;
        // Together these two give the attack range: it starts below 4 and holds up to 4 + 2 = 6.
        p.Stoping_Distance = 4;
        p.AttackDistance = 2;
        p.Player_Health_Dec_Val = 5;
        p.Is_Simple_Patrol = true;
        p.movement = true;
        return p;
    }

    void player_at(float distance) { character->transform().set_position({distance, 0, 0}); }
    void fps_player_at(float distance) { fps_root->transform().set_position({distance, 0, 0}); }
    // Switches to the first-person player, as the play controller does.
    void first_person() {
        character->set_active(false);
        fps_root->set_active(true);
        // The predator changes its target on this event; switching the objects on and off is not
        // enough.
        play_events::Player_Updated_Info.raise("fps");
    }
    host::GameObject& point(const char* name, Vec3 at) { return make_at(name, at); }

    host::GameObject* character = nullptr;
    host::GameObject* fps_root = nullptr;
    host::fps::Player* kit = nullptr;
    host::Slider* bar = nullptr;
    KitHealthBar* health_bar = nullptr;
    host::NavAgent* agent = nullptr;
    host::StateMachine* anim = nullptr;
    AnimalHealth* health = nullptr;
};

struct EngageCase {
    float distance;
    bool inside_territory;
    bool engaged;
};

class Engagement : public RendomNevMesh, public ::testing::WithParamInterface<EngageCase> {};

TEST_P(Engagement, NeedsTheTerritoryAndADistanceBelow21) {
    const EngageCase& c = GetParam();
    auto& lion = predator();
    lion.movement = c.inside_territory;
    player_at(c.distance);
    world.step();
    // The status flag is true while the predator patrols and false once it is engaged, hence the
    // negation.
    EXPECT_EQ(lion.current_status, !c.engaged);
    EXPECT_FALSE(lion.attack_Status);
    // The decision takes effect the next frame: an engaged predator heads for the player.
    const int before = agent->destinations_set();
    world.step();
    // The counter shows that the destination was set in this very frame, and the position shows
    // that it was set to the player.
    EXPECT_EQ(agent->destinations_set() > before && agent->destination() == Vec3(c.distance, 0, 0),
              c.engaged);
    EXPECT_EQ(lines_with("Currwntstats") > 0, c.engaged);
}

// The range is exclusive, so 21 fails where 20.9 passes; at 3 the distance would do, but the
// player is outside the territory.
INSTANTIATE_TEST_SUITE_P(Cases, Engagement,
                         ::testing::Values(EngageCase{20.9f, true, true},
                                           EngageCase{21, true, false}, EngageCase{3, false, false},
                                           EngageCase{30, true, false}));

TEST_F(RendomNevMesh, AttacksBelowTheStopDistanceAndKeepsAttackingUntilBeyondTheMargin) {
    auto& lion = predator();
    struct Step {
        float distance;
        bool attacking;
    };
    // The same distance gives different answers depending on what went before: 5 is no attack at
    // first, but holds one begun at 3.9. After 6.1 has ended it, 5 and 4 do not restart it,
    // because a start needs less than 4.
    const Step steps[] = {{5, false}, {3.9f, true}, {5, true},    {6, true},   {6.1f, false},
                          {5, false}, {4, false},   {3.9f, true}, {25, false}, {3.9f, true}};
    for (const Step& s : steps) {
        player_at(s.distance);
        world.step();
        EXPECT_EQ(lion.attack_Status, s.attacking) << "at " << s.distance;
    }
}

TEST_F(RendomNevMesh, AFlinchingPredatorStartsNoAttackButKeepsOneItHas) {
    auto& lion = predator();
    ShotDamage::Health_Decrease_Value = 1;
    player_at(5);
    world.step();
    // The hit starts the reaction while the player is still out of reach, so no attack exists yet.
    // At 3 the distance alone would start one.
    health->HealthStatus();
    player_at(3);
    world.step();
    EXPECT_FALSE(lion.attack_Status);
    run_for(1.1);  // the reaction is over
    EXPECT_TRUE(lion.attack_Status);
    run_for(2.5);  // the second gate is open again
    // This second hit comes during a running attack, which must go on.
    health->HealthStatus();
    world.step();
    EXPECT_TRUE(lion.attack_Status);
}

// A missing health component must not be read as a flinch, or such a predator could not attack at
// all.
TEST_F(RendomNevMesh, APredatorWithoutItsOwnHealthBarAttacksAsIfReady) {
    auto& lion = predator(true, false);
    player_at(3);
    world.step();
    EXPECT_TRUE(lion.attack_Status);
}

TEST_F(RendomNevMesh, AttackingStopsTurnsToThePlayerAndGrowls) {
    predator();
    player_at(3);
    world.step();
    world.step();
    EXPECT_FALSE(agent->enabled());
    EXPECT_FALSE(anim->get_bool("walk"));
    EXPECT_TRUE(anim->get_bool("attack"));
    // The player stands due east, so a dot product of 1 with (1, 0, 0) means the predator faces it
    // squarely.
    EXPECT_NEAR(glm::dot(agent->transform().forward(), Vec3(1, 0, 0)), 1, 1e-4f);
    EXPECT_EQ(sounds_played("growl"), 1);
}

struct BiteCase {
    double attack_seconds;  // how long the player stays within reach
    int bites;
};

class Bites : public RendomNevMesh, public ::testing::WithParamInterface<BiteCase> {};

// Follows bites from start to landing. An attack of 3.5 seconds starts bites at 0, 1, 2 and 3,
// which land at 1, 2, 3 and 4; the last one lands after the player has gone, and 100 - 4 × 5
// leaves 80.
TEST_P(Bites, LandOneSecondAfterEachStartEvenAfterAnEscape) {
    auto& lion = predator();
    world.step();
    first_person();
    fps_player_at(2);
    world.step();  // decides to attack
    world.step();  // the attack begins
    run_for(GetParam().attack_seconds);
    fps_player_at(40);
    // Long enough for a bite already begun to land and for any wrongly started one to show up.
    run_for(3);
    EXPECT_FALSE(lion.attack_Status);
    EXPECT_FLOAT_EQ(kit->hit_points, 100 - 5.f * GetParam().bites);
    EXPECT_EQ(kit->last_attacker(), &lion.object());
    EXPECT_TRUE(kit->last_damage_melee());
}

// Half a second still costs one bite, because leaving early does not cancel it.
INSTANTIATE_TEST_SUITE_P(Cases, Bites,
                         ::testing::Values(BiteCase{3.5, 4}, BiteCase{0.5, 1}, BiteCase{1.5, 2}));

// The character loses 10 a bite, although the predator's own setting is 5, and the kit's hit
// points and the bar must show the same value.
TEST_F(RendomNevMesh, BitesOnTheCharacterTakeTenOffTheSharedBar) {
    predator();
    world.step();
    EXPECT_FLOAT_EQ(bar->value(), 100);
    player_at(2);
    world.step();
    world.step();
    // Just over a second, so the first bite has landed and the second has not.
    run_for(1.05);
    EXPECT_FLOAT_EQ(bar->value(), 90);
    EXPECT_FLOAT_EQ(kit->hit_points, 90);
    run_for(1);
    EXPECT_FLOAT_EQ(bar->value(), 80);
}

TEST_F(RendomNevMesh, WhileTheFirstPersonPlayerIsActiveOnlyAKitPlayerTargetIsBitten) {
    predator();
    fps_root->set_active(true);  // but the event has not said "fps": the target is the character
    player_at(2);
    world.step();
    world.step();
    // Time enough for two bites, so full health means that they were withheld and not merely late.
    run_for(2.1);
    EXPECT_FLOAT_EQ(kit->hit_points, 100);
    EXPECT_FLOAT_EQ(bar->value(), 100);
}

TEST_F(RendomNevMesh, APlayerOnThePredatorsSpotLeavesItsFacingWhole) {
    auto& lion = predator();
    lion.transform().set_euler_angles({0, 45, 0});
    const host::Quat facing = lion.transform().rotation();
    player_at(0);
    // Copying the predator's own position makes the difference zero on all axes, which leaves no
    // direction to turn to.
    character->transform().set_position(lion.transform().position());
    world.step();
    world.step();
    EXPECT_TRUE(lion.attack_Status);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared.
    EXPECT_NEAR(std::fabs(glm::dot(lion.transform().rotation(), facing)), 1, 1e-5f);
}

TEST_F(RendomNevMesh, AnOrderedPatrolVisitsItsPointsInOrderAndWrapsAround) {
    const Vec3 a{4, 0, 0}, b{4, 0, 4}, c{0, 0, 4};
    auto& lion = predator(false);
    lion.points = {&point("A", a), &point("B", b), &point("C", c)};
    lion.movement = false;
    agent->speed = 8;
    std::vector<Vec3> visited;
    // Collects each new destination until four are seen; the fourth must be the first point again.
    for (int frame = 0; frame < 60 * 20 && visited.size() < 4; ++frame) {
        world.step();
        if (visited.empty() || agent->destination() != visited.back()) {
            visited.push_back(agent->destination());
        }
    }
    EXPECT_EQ(visited, (std::vector<Vec3>{a, b, c, a}));
}

TEST_F(RendomNevMesh, ARandomPatrolDrawsAmongItsPoints) {
    auto& lion = predator(false);
    lion.Is_Simple_Patrol = false;
    lion.points = {&point("A", {3, 0, 0}), &point("B", {-3, 0, 0}), &point("C", {0, 0, 3})};
    lion.movement = false;
    agent->speed = 10;
    // A set drops repeats, so the order of the draws does not matter. Exact equality at the end
    // means that each point was drawn and that the agent was sent nowhere else.
    std::set<std::vector<float>> seen;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        world.step();
        const Vec3 d = agent->destination();
        seen.insert({d.x, d.y, d.z});
    }
    const std::set<std::vector<float>> points{{3, 0, 0}, {-3, 0, 0}, {0, 0, 3}};
    EXPECT_EQ(seen, points);
}

TEST_F(RendomNevMesh, AShotPatrollingPredatorWalksToWhereThePlayerStoodThenPatrolsOn) {
    const Vec3 a{10, 0, 0}, b{-10, 0, 0};
    auto& lion = predator(false);
    lion.points = {&point("A", a), &point("B", b)};
    lion.movement = false;
    const Vec3 stood{0, 0, 8};
    // The player is near enough to be engaged, but the territory flag is off, so just the shot can
    // draw the predator here.
    character->transform().set_position(stood);
    ShotDamage::Health_Decrease_Value = 1;
    world.step();
    run_for(0.5);
    ASSERT_EQ(agent->destination(), a);
    health->HealthStatus();
    // The hit switches the agent off at once; the next step switches it back on with the new goal.
    EXPECT_FALSE(agent->enabled());
    world.step();
    EXPECT_TRUE(agent->enabled());
    EXPECT_EQ(agent->destination(), stood);
    character->transform().set_position({0, 0, 15});  // the player moves on; the spot stays
    int frames = 0;
    while (agent->destination() == stood && frames++ < 60 * 10) world.step();
    // The goal may change only on arrival, so the predator has to be at the spot when the loop
    // ends.
    EXPECT_LT(host::distance(agent->transform().position(), stood), 0.1f);
    // Point A was already under way when the shot came, so the patrol goes on with B and does not
    // start over.
    EXPECT_EQ(agent->destination(), b);
    EXPECT_TRUE(lion.current_status);
}

TEST_F(RendomNevMesh, RetargetsOnThePlayerViewEventUntilDisabled) {
    auto& lion = predator();
    world.step();
    EXPECT_EQ(lion.target(), character);
    play_events::Player_Updated_Info.raise("fps");
    EXPECT_EQ(lion.target(), fps_root);
    play_events::Player_Updated_Info.raise("jeep");
    // An unknown view name is logged and leaves the target as it was.
    EXPECT_EQ(lion.target(), fps_root);
    EXPECT_EQ(lines_with("nammm_jeep"), 1);
    play_events::Player_Updated_Info.raise("chrt");
    EXPECT_EQ(lion.target(), character);

    lion.set_enabled(false);
    // Disabling must remove the handler, or the event would still call a predator that is switched
    // off.
    EXPECT_TRUE(play_events::Player_Updated_Info.empty());
    lion.set_enabled(true);
    play_events::Player_Updated_Info.raise("fps");
    // Enabling again does not subscribe again, so this event passes by and the target stays the
    // character.
    EXPECT_EQ(lion.target(), character);
}

TEST_F(RendomNevMesh, WithoutAPlayerObjectTheEventLeavesTheTarget) {
    auto& lion = predator();
    // With no first-person object to switch to, the handler must keep the current target and not
    // store a null one.
    lion.Fps_Player = nullptr;
    world.step();
    play_events::Player_Updated_Info.raise("fps");
    EXPECT_EQ(lion.target(), character);
}

}  // namespace
