// Prey fleeing between its points: the distance bands, the hit-reaction
// hold, the plain loop, and following the active player.
#include "wildlife/WaypointFlight.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/navigation/nav_agent.h"
#include "hunted_animal.h"
#include "support/wildlife_world.h"
#include "wildlife/AnimalHealth.h"

namespace {

using host::Vec3;

// The fixture offers two possible player objects and builds prey with two points to flee between.
// A test moves the player, steps the world and reads whether the agent is enabled, whether the
// walk flag is set and how many destinations were given. The prey reacts to the distance to its
// current target, which a player view event can switch between the two objects.
class MoveAwayScript : public test_support::WildlifeWorld {
protected:
    MoveAwayScript() {
        ground();
        character = &make_at("ThirdPersonController (Player)", {0, 0, 50});
        fps_root = &make_at("FPSRoot", {0, 0, 60});
    }

    // At the default speed of 0 the agent takes destinations but stays put, so the distance to the
    // player is exactly what the test sets.
    WaypointFlight& prey(float agent_speed = 0) {
        host::GameObject& o = make("Gazelle (1)");
        o.set_tag("Flesh");
        agent = &o.add<host::NavAgent>();
        anim = &o.add<host::StateMachine>();
        health = &test_support::give_health_bar(o);
        auto& flee = o.add<WaypointFlight>();
        flee.Fps_Player = fps_root;
        flee.Character_Player = character;
        flee.points = {&make_at("P1", {5, 0, 0}), &make_at("P2", {-5, 0, 0})};
        flee.AgentSpeed = agent_speed;
        flee.stoppingDistance = 8;
        return flee;
    }
    void player_at(float distance) { character->transform().set_position({0, 0, distance}); }

    host::GameObject* character = nullptr;
    host::GameObject* fps_root = nullptr;
    host::NavAgent* agent = nullptr;
    host::StateMachine* anim = nullptr;
    AnimalHealth* health = nullptr;
};

struct BandCase {
    float distance;
    bool was_moving;  // the agent on its way with the walk on, or standing with it off
    bool moving_after;
    bool new_point;
};

class FlightBands : public MoveAwayScript, public ::testing::WithParamInterface<BandCase> {};

TEST_P(FlightBands, MoveOnCloseStandFartherAndIgnoreTheMarginAndBeyond20) {
    const BandCase& c = GetParam();
    prey();
    // Beyond 20 the prey ignores the player, so this first step leaves the state free for the case
    // to set up.
    player_at(40);
    world.step();
    if (c.was_moving) {
        agent->set_enabled(true);
        // Thirty units away, so the agent is on its way and cannot count as arrived.
        agent->set_destination({0, 0, -30});
        anim->set_bool("walk", true);
    } else {
        agent->set_enabled(false);
        anim->set_bool("walk", false);
    }
    // Counted after the setup's own destination, so only one given by the prey itself shows as a
    // new point.
    const int destinations = agent->destinations_set();
    player_at(c.distance);
    world.step();
    EXPECT_EQ(agent->enabled(), c.moving_after);
    EXPECT_EQ(anim->get_bool("walk"), c.moving_after);
    EXPECT_EQ(agent->destinations_set() > destinations, c.new_point);
}

// With a stopping distance of 8, 7 starts a standing prey and 9.5 stops a moving one. At 8.5 and
// at 25 both kinds keep what they were doing, which stops the prey from flickering at the edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlightBands,
    ::testing::Values(BandCase{7, false, true, true},
                      // still on its way: moves on only at its next arrival
                      BandCase{7, true, true, false}, BandCase{8.5f, false, false, false},
                      BandCase{8.5f, true, true, false}, BandCase{9.5f, true, false, false},
                      BandCase{25, true, true, false}, BandCase{25, false, false, false}));

TEST_F(MoveAwayScript, HoldsStillDuringTheHitReaction) {
    prey();
    player_at(40);
    // One point off a bar of 100, so the animal reacts to the hit but lives.
    ShotDamage::Health_Decrease_Value = 1;
    world.step();
    health->HealthStatus();
    const int destinations = agent->destinations_set();
    player_at(3);
    // The reaction lasts 1 s, so the checks at 0.9 and 1.1 s fall on either side of its end, with
    // the player at fleeing distance throughout.
    run_for(0.9);
    EXPECT_FALSE(agent->enabled());
    EXPECT_EQ(agent->destinations_set(), destinations);
    run_for(0.2);
    EXPECT_TRUE(agent->enabled());
    EXPECT_GT(agent->destinations_set(), destinations);
}

TEST_F(MoveAwayScript, ASimpleRunWalksItsPointsInOrderWhateverThePlayerDoes) {
    auto& flee = prey();
    flee.isSimpleRun = true;
    // Overrides the default of 0, since this prey has to reach its points.
    flee.AgentSpeed = 9;
    const Vec3 a{4, 0, 0}, b{4, 0, 4}, c{0, 0, 4};
    flee.points = {&make_at("A", a), &make_at("B", b), &make_at("C", c)};
    player_at(3);
    std::vector<Vec3> visited;
    // Ends at the fourth destination, or after 1200 frames if the prey gets stuck, so that a
    // failure cannot hang the test.
    for (int frame = 0; frame < 60 * 20 && visited.size() < 4; ++frame) {
        world.step();
        // From fleeing distance to one where an ordinary prey would stop; the simple run must
        // carry on.
        if (frame == 30) player_at(9.5f);
        // A destination lasts many frames, so it is recorded only when it differs from the last
        // one.
        if (agent->has_destination() &&
            (visited.empty() || agent->destination() != visited.back())) {
            visited.push_back(agent->destination());
        }
    }
    EXPECT_EQ(visited, (std::vector<Vec3>{a, b, c, a}));
    EXPECT_FLOAT_EQ(agent->speed, 9);
    EXPECT_TRUE(agent->enabled());
}

TEST_F(MoveAwayScript, NoPointsSetsTheWalkButNoDestination) {
    auto& flee = prey();
    flee.points.clear();
    player_at(3);
    world.step();
    EXPECT_TRUE(anim->get_bool("walk"));
    EXPECT_FALSE(agent->has_destination());
}

TEST_F(MoveAwayScript, FollowsThePlayerViewEventUntilDestroyed) {
    auto& flee = prey();
    world.step();
    EXPECT_EQ(flee.target(), character);
    play_events::Player_Updated_Info.raise("fps");
    EXPECT_EQ(flee.target(), fps_root);
    // An unknown view name is logged, but the target stays as it was.
    play_events::Player_Updated_Info.raise("Heli");
    EXPECT_EQ(flee.target(), fps_root);
    EXPECT_EQ(lines_with("nammm_Heli"), 1);
    // Disabled, it still listens.
    flee.set_enabled(false);
    play_events::Player_Updated_Info.raise("chrt");
    EXPECT_EQ(flee.target(), character);
    host::world().destroy(flee);
    world.step();
    // The component must remove its handler when destroyed, or a later event would call into a
    // dead object.
    EXPECT_TRUE(play_events::Player_Updated_Info.empty());
}

}  // namespace
