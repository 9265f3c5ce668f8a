// A hunted animal's health: hits, the two-gate hit reaction, the death in
// its order, and the falling body of a path walker.
#include "wildlife/AnimalHealth.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "host/kits/fps_ports.h"
#include "host/kits/fps_shots.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/path_mover.h"
#include "host/physics/body.h"
#include "host/physics/collider.h"
#include "hunted_animal.h"
#include "support/wildlife_world.h"
#include "wildlife/CorpseRoll.h"
#include "wildlife/LoopWalker.h"
#include "wildlife/Predator.h"
#include "wildlife/WaypointFlight.h"

namespace {

using host::Vec3;

// Supplies the scene an animal's health works in: a hunt tally with sounds, walkable ground, and
// an animal with an agent, a state machine and a health bar. Tests build the animal, set the shot
// damage and step once before the first hit.
class HealthBarDecreas : public test_support::WildlifeWorld {
protected:
    // The hunt tally with the sounds the tests listen for.
    HuntTally& tally() {
        // Made once and then reused, so a test may ask for it again after animal has already
        // created it.
        if (tally_) return *tally_;
        host::GameObject& o = make("Levels");
        tally_ = &o.add<HuntTally>();
        tally_->audio_ = &o.add<host::SoundSource>();
        *tally_->clip("deer_Sound") = host::SoundClip("deer_death");
        *tally_->clip("tiger1_Sound") = host::SoundClip("lion_death");
        *tally_->clip("Gethit1") = host::SoundClip("gethit1");
        return *tally_;
    }

    // An animal with a health bar of [0, max] full, an agent and a state machine.
    AnimalHealth& animal(const char* name = "Gazelle (1)", float max = 100,
                         const char* sound_name = "Gazelle") {
        // The tally and the ground are created before the animal, so both are in the scene when
        // the first step runs.
        tally();
        ground();
        host::GameObject& o = make(name);
        o.set_tag("Flesh");
        o.add<host::NavAgent>();
        o.add<host::StateMachine>();
        auto& health = test_support::give_health_bar(o, max);
        // Separate from the object's name: the lion below is the object LionSV (1) but carries the
        // sound name Lion.
        health.ObjectName = sound_name;
        return health;
    }

    static float value(const AnimalHealth& h) { return h.slider_bar->value(); }
    // Dereferences without a check, so the animal must still have its agent; the same holds for
    // the state machine below.
    static bool agent_on(const AnimalHealth& h) {
        return h.object().get<host::NavAgent>()->enabled();
    }
    static host::StateMachine& anim(const AnimalHealth& h) {
        return *h.object().get<host::StateMachine>();
    }

    HuntTally* tally_ = nullptr;
};

// One row of hits: the length of after_each_hit is also the number of hits fired, and dies_at_hit
// counts from 1.
struct HitCase {
    float max;
    float damage;
    std::vector<float> after_each_hit;
    int dies_at_hit;  // 0: still alive after them all
};

class HitsLowerTheHealth : public HealthBarDecreas,
                           public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitsLowerTheHealth, ByTheDamageUntilBelowTheDeathLine) {
    const HitCase& c = GetParam();
    auto& deer = animal("Gazelle (1)", c.max);
    ShotDamage::Health_Decrease_Value = c.damage;
    world.step();
    for (std::size_t i = 0; i < c.after_each_hit.size(); ++i) {
        deer.HealthStatus();
        EXPECT_FLOAT_EQ(value(deer), c.after_each_hit[i]) << "after hit " << i + 1;
        // For the row 100, 50, the first hit gives 1 >= 2, so the animal must be alive at 50; the
        // second gives 2 >= 2, dead at 0. The test against 0 is needed because any hit number
        // would pass >= 0.
        EXPECT_EQ(deer.dead(), c.dies_at_hit != 0 && static_cast<int>(i) + 1 >= c.dies_at_hit)
            << "after hit " << i + 1;
    }
}

// The last row starts the bar at 0.1 so that a single hit of 0.05 lands on the death line itself.
INSTANTIATE_TEST_SUITE_P(Cases, HitsLowerTheHealth,
                         ::testing::Values(HitCase{100, 50, {50, 0}, 2},
                                           // the slider stops at its minimum
                                           HitCase{100, 70, {30, 0}, 2},
                                           // no weapon chosen yet: nothing is lost
                                           HitCase{100, 0, {100, 100, 100}, 0},
                                           // exactly 0.05 left is alive; anything less is not
                                           HitCase{0.1f, 0.05f, {0.05f, 0}, 2}));

TEST_F(HealthBarDecreas, TheKitsHitsReachItThroughTheRouteTheGameInstalls) {
    const host::fps::HitRoute& route = host::fps::ports().hits;
    // The route holds names, not types, so a renamed component or operation would still compile
    // and the kit's hits would find nothing.
    const host::ComponentType* type = host::Registry::instance().find(route.component);
    ASSERT_NE(type, nullptr) << "the hit route names \"" << route.component
                             << "\", which is not registered";
    // Looks the type up by its C++ class as well, which catches a route that names some other
    // registered component.
    EXPECT_EQ(type, host::Registry::instance().find(std::type_index(typeid(AnimalHealth))));
    EXPECT_NE(type->op(route.operation), nullptr) << route.operation;
    EXPECT_EQ(route.tag, AnimalHealth::kHuntedTag);

    // After the names, a real hit goes through the kit: 100 less 30 leaves 70 only if the route
    // reaches the health.
    auto& deer = animal();
    ShotDamage::Health_Decrease_Value = 30;
    world.step();
    host::fps::bullet_hit(deer.object());
    EXPECT_FLOAT_EQ(value(deer), 70);
}

TEST_F(HealthBarDecreas, ZeroDamageStillPlaysTheHitReaction) {
    auto& deer = animal();
    ShotDamage::Health_Decrease_Value = 0;
    world.step();
    deer.HealthStatus();
    EXPECT_FLOAT_EQ(value(deer), 100);
    EXPECT_TRUE(anim(deer).get_bool("getHit"));
    EXPECT_FALSE(anim(deer).get_bool("walk"));
    // The agent is off while the animal reacts, and the first gate is shut until the reaction
    // ends.
    EXPECT_FALSE(agent_on(deer));
    EXPECT_FALSE(deer.get_hit_ready());
    EXPECT_EQ(sounds_played("gethit1"), 1);
}

TEST_F(HealthBarDecreas, QuickHitsAllLowerTheHealthButOnlyTheFirstReacts) {
    auto& deer = animal();
    ShotDamage::Health_Decrease_Value = 10;
    world.step();
    deer.HealthStatus();
    // One frame between hits keeps the second and third inside the first reaction. Each still
    // costs 10, giving 70, but the hit sound plays once.
    world.step();
    deer.HealthStatus();
    world.step();
    deer.HealthStatus();
    EXPECT_FLOAT_EQ(value(deer), 70);
    EXPECT_EQ(sounds_played("gethit1"), 1);
}

TEST_F(HealthBarDecreas, TheReactionEndsAfterItsDurationAndTheSecondGateTwoSecondsLater) {
    auto& deer = animal();
    deer.Get_Hit_Duration = 1.5f;
    ShotDamage::Health_Decrease_Value = 1;
    world.step();
    deer.HealthStatus();
    // The 1.5 s reaction is checked at 1.4 s and 1.6 s, a margin on both sides so that frame
    // rounding cannot decide the result.
    run_for(1.4);
    EXPECT_TRUE(anim(deer).get_bool("getHit"));
    EXPECT_FALSE(agent_on(deer));
    run_for(0.2);
    EXPECT_FALSE(anim(deer).get_bool("getHit"));
    EXPECT_TRUE(agent_on(deer));
    // The first gate is open again while the second is still shut; a reaction needs both.
    EXPECT_TRUE(deer.get_hit_ready());
    EXPECT_FALSE(deer.getHit_Status);
    // Recovering: hits lower the health but start no reaction.
    deer.HealthStatus();
    EXPECT_EQ(sounds_played("gethit1"), 1);
    EXPECT_TRUE(agent_on(deer));
    // Brings the time to about 3.6 s, past the second gate's opening at 3.5 s. The next hit reacts
    // again, and three hits of 1 leave 97.
    run_for(2);
    EXPECT_TRUE(deer.getHit_Status);
    deer.HealthStatus();
    EXPECT_EQ(sounds_played("gethit1"), 2);
    EXPECT_FLOAT_EQ(value(deer), 97);
}

TEST_F(HealthBarDecreas, AnAnimalDesignedWithoutTheSecondGateNeverReacts) {
    auto& deer = animal();
    // Shut before the first step, as a scene would set it. The hit still costs 10, but the sound,
    // the flag and the agent's stop all stay away.
    deer.getHit_Status = false;
    ShotDamage::Health_Decrease_Value = 10;
    world.step();
    deer.HealthStatus();
    EXPECT_FALSE(anim(deer).get_bool("getHit"));
    EXPECT_TRUE(agent_on(deer));
    EXPECT_EQ(sounds_played("gethit1"), 0);
    EXPECT_FLOAT_EQ(value(deer), 90);
}

// Two settings made before the hit, and whether the animal walks once its reaction has ended.
struct RecoveryCase {
    bool check_post;
    bool walker_enabled;
    bool walks_after;
};

class TheWalkResumes : public HealthBarDecreas,
                       public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(TheWalkResumes, OnlyForACheckpointWalkerWithItsWalkerOn) {
    const RecoveryCase& c = GetParam();
    auto& deer = animal();
    deer.is_CheckPost_Movements = c.check_post;
    auto& walker = deer.object().add<LoopWalker>();
    walker.set_enabled(c.walker_enabled);
    ShotDamage::Health_Decrease_Value = 1;
    world.step();
    // Idle is switched on first so that the recovery has something to clear: a resumed walk must
    // turn it off, and without one it must stay on.
    anim(deer).set_bool("idle", true);
    deer.HealthStatus();
    // Get_Hit_Duration keeps its default here, and 1.1 s is enough for the reaction to end.
    run_for(1.1);
    EXPECT_FALSE(anim(deer).get_bool("getHit"));
    EXPECT_EQ(anim(deer).get_bool("walk"), c.walks_after);
    EXPECT_EQ(anim(deer).get_bool("idle"), !c.walks_after);
}

// Each row that must not walk switches off one of the two conditions, showing that neither is
// enough alone.
INSTANTIATE_TEST_SUITE_P(Cases, TheWalkResumes,
                         ::testing::Values(RecoveryCase{true, true, true},
                                           RecoveryCase{true, false, false},
                                           RecoveryCase{false, true, false}));

TEST_F(HealthBarDecreas, DeathTalliesBeforeTheDeathSoundAndStopsEverything) {
    auto& lion = animal("LionSV (1)", 100, "Lion");
    auto& predator = lion.object().add<Predator>();
    auto& flee = lion.object().add<WaypointFlight>();
    (void)flee;
    auto& walker = lion.object().add<LoopWalker>();
    host::GameObject& arrow = make("Arrow", &lion.object());
    lion.Arrow_3d = &arrow;
    ShotDamage::Health_Decrease_Value = 100;
    world.step();

    // Notes how many sounds had been played at the moment the kill is announced. Comparing the
    // journal after the hit could not tell which of the two came first.
    struct Listener : host::Component {
        std::vector<std::string> heard;
        int death_sounds_before = -1;
        void on_kill(const std::string& label, int counter) {
            heard.push_back(label + " " + std::to_string(counter));
            death_sounds_before = static_cast<int>(host::sound_journal().played.size());
        }
    };
    auto& listener = make("Listener").add<Listener>();
    // The event is process-wide and would outlive this listener; the fixture's reset at the end of
    // the test clears it.
    HuntTally::ObjectiveType_Name_Event.add(listener, &Listener::on_kill);
    const auto sounds_before = host::sound_journal().played.size();

    lion.HealthStatus();
    // Compares the whole list, so a kill announced twice or under another label fails as well.
    ASSERT_EQ(listener.heard, std::vector<std::string>{"Lion 1"});
    EXPECT_EQ(tally().total(game::Species::lion), 1);
    // The hit sound of the killing hit (none for "Lion") came before; the death sound after.
    EXPECT_EQ(static_cast<std::size_t>(listener.death_sounds_before), sounds_before);
    EXPECT_EQ(sounds_played("lion_death"), 1);
    EXPECT_TRUE(lion.dead());
    EXPECT_FALSE(predator.enabled());
    EXPECT_FALSE(lion.object().get_in_children<host::Canvas>()->enabled());
    EXPECT_FALSE(agent_on(lion));
    // The trigger is taken rather than read as a flag: death is a one-time signal to the state
    // machine, unlike getHit or walk.
    EXPECT_TRUE(anim(lion).take_trigger("death"));
    EXPECT_FALSE(arrow.active_self());
    EXPECT_FALSE(walker.enabled());
    // Only a path walker falls as a body.
    EXPECT_EQ(lion.object().get<host::Body>(), nullptr);
    // The flight component is removed, not just disabled, and its absence is checked after a step,
    // when the removal has been carried out.
    world.step();
    EXPECT_EQ(lion.object().get<WaypointFlight>(), nullptr);

    // Later hits do nothing at all.
    lion.HealthStatus();
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(sounds_played("lion_death"), 1);
}

TEST_F(HealthBarDecreas, TheBodyIsDestroyedSevenSecondsAfterTheDeath) {
    auto& deer = animal();
    // A Ref turns false once its object is destroyed, so it can be tested after the body is gone;
    // the deer reference must not be used then.
    host::Ref<host::GameObject> body = &deer.object();
    ShotDamage::Health_Decrease_Value = 100;
    world.step();
    deer.HealthStatus();
    // The checks fall at 6.9 s and 7.1 s, either side of the seven seconds.
    run_for(6.9);
    EXPECT_TRUE(body);
    run_for(0.2);
    EXPECT_FALSE(body);
}

TEST_F(HealthBarDecreas, AKillingHitThatReactsPlaysTheHitSoundFirstAndTheCorpseStaysStill) {
    auto& deer = animal("Gazelle (2)", 100, "Gazelle");
    // One hit takes the full 100 while both gates are open, so the same call starts a reaction and
    // kills.
    ShotDamage::Health_Decrease_Value = 100;
    world.step();
    deer.HealthStatus();
    const auto& played = host::sound_journal().played;
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0], "gethit1");
    EXPECT_EQ(played[1], "deer_death");
    // The pending reaction ends without waking the dead animal.
    run_for(1.1);
    EXPECT_FALSE(anim(deer).get_bool("getHit"));
    EXPECT_FALSE(anim(deer).get_bool("walk"));
    // For a living animal the end of the reaction switches the agent back on; here it must stay
    // off.
    EXPECT_FALSE(agent_on(deer));
}

TEST_F(HealthBarDecreas, APathWalkerFallsTumblesAndComesToRestOnTheWaterGround) {
    auto& shark = animal("PA_Shark (1)", 100, "PA_Shark");
    host::GameObject& o = shark.object();
    // Starts 10 above the water plane, so the body has room to fall before it lands.
    o.transform().set_position({0, 10, 0});
    o.add<host::SphereVolume>();
    auto& path = o.add<host::PathMover>();
    // At speed 2 a point 50 away takes 25 s, so the shark is still under way when it is hit.
    path.positions = {{50, 10, 0}};
    path.speed = 2;
    auto& tumble = o.add<CorpseRoll>();
    // Off while alive; the death has to switch it on, which is checked below.
    tumble.set_enabled(false);
    host::GameObject& water = make_at("PlaneWaterGround", {0, 0, 0});
    water.add<host::PlaneSurface>();
    ShotDamage::Health_Decrease_Value = 100;
    world.step();
    // Read after the first step, since the mover may already have shifted the shark from its
    // starting point.
    const Vec3 at_death = o.transform().position();

    shark.HealthStatus();
    EXPECT_FALSE(path.moving());
    ASSERT_NE(o.get<host::Body>(), nullptr);
    EXPECT_TRUE(o.get<host::Body>()->use_gravity);
    EXPECT_TRUE(tumble.enabled());
    world.step();
    // Only x is compared, because gravity is now changing y. A mover still in charge would advance
    // x by 2 times the frame time.
    EXPECT_NEAR(o.transform().position().x, at_death.x, 1e-4f);  // the mover let it go
    run_for(0.5);
    EXPECT_LT(o.transform().position().y, at_death.y);
    // Still tumbling half a second into the fall; the 3 s that follow give it time to land, which
    // must stop the roll.
    EXPECT_TRUE(tumble.canRotate);
    run_for(3);
    EXPECT_FALSE(tumble.canRotate);
    // The landing is logged once, not again on later frames of contact.
    EXPECT_EQ(lines_with("PlaneWaterGroundcollll"), 1);
    // More than 7.5 s have now passed since the death, so the body is gone. It is looked up by
    // name because the references taken above are no longer valid.
    run_for(4);
    EXPECT_EQ(world.scene().find("PA_Shark (1)"), nullptr);
}

}  // namespace
