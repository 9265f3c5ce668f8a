// Wild animals on the shared health bar: showing, immediate and
// counter-attack hits, and the death with and without a sound source.
#include "wildlife/SharedBarHealth.h"

#include <gtest/gtest.h>

#include "host/navigation/nav_agent.h"
#include "host/physics/collider.h"
#include "support/wildlife_world.h"
#include "wildlife/Predator.h"

namespace {

// The fixture builds one hidden health panel and gives it to the animals it makes, so the slider
// and the picture are state they share, while each animal keeps its own health. A test makes its
// animals, steps the world once, opens the panel with CommonHealth_Enable_Dis(true) and then calls
// Common_Health_by_WildAnimals for each hit. With counter_attack false the hit shows on the bar
// within that call; with it true the hit lands later, so those tests advance time with run_for.
// Results are read from the slider, the animal's components and the log.
class HealthBarDecreas1 : public test_support::WildlifeWorld {
protected:
    HealthBarDecreas1() {
        ground();
        panel = &make("CommonHealth");
        make("Frame", panel);
        picture = &make("Picture", panel).add<host::Image>();
        bar = &make("Bar", &make("Holder", panel)).add<host::Slider>();
        // Hidden from the start, so a test that finds the panel active knows that showing an
        // animal turned it on.
        panel->set_active(false);
    }

    // An animal in a box contact volume, with the parts a shared-bar predator has.
    SharedBarHealth& animal(const char* name, float per_hit, bool counter_attack,
                            bool with_sound = true, bool predator = false) {
        host::GameObject& o = make(name);
        o.set_tag("Flesh");
        o.add<host::BoxVolume>();
        o.add<host::StateMachine>();
        o.add<host::NavAgent>();
        // With this component the death also switches off the agent; without it the agent stays
        // on.
        if (predator) o.add<Predator>();
        if (with_sound) o.add<host::SoundSource>();
        // Mesh must be made before Eyes, because the death test reads them as child 0 and child 1.
        // Only Mesh gets the layer that the death hides; Eyes is the part that has to stay
        // visible.
        host::GameObject& mesh = make("Mesh", &o);
        mesh.set_layer(SharedBarHealth::kHiddenAtDeathLayer);
        make("Eyes", &o);
        auto& h = o.add<SharedBarHealth>();
        h.CommonHealth = panel;
        h.AnimalImage = host::Sprite(std::string(name) + "_picture");
        // The share of the bar that one hit takes. A full bar is 1, so 0.25 needs four hits and 1
        // kills at once.
        h.Healthbarvalue = per_hit;
        h.IsGetHit = counter_attack;
        h.deathSound = host::SoundClip("roar_death");
        return h;
    }

    static host::StateMachine& anim(const SharedBarHealth& h) {
        return *h.object().get<host::StateMachine>();
    }
    // Dereferences the agent without a check, so it must not be called for an animal whose agent
    // was destroyed.
    static bool agent_on(const SharedBarHealth& h) {
        return h.object().get<host::NavAgent>()->enabled();
    }

    host::GameObject* panel = nullptr;
    host::Image* picture = nullptr;
    host::Slider* bar = nullptr;
};

TEST_F(HealthBarDecreas1, ShowingWritesTheAnimalsHealthAndPicture) {
    auto& hyena = animal("Hyena", 0.25f, false);
    world.step();
    hyena.CommonHealth_Enable_Dis(true);
    EXPECT_TRUE(panel->active_self());
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_EQ(picture->sprite.name, "Hyena_picture");
    hyena.CommonHealth_Enable_Dis(false);
    EXPECT_FALSE(panel->active_self());
}

TEST_F(HealthBarDecreas1, TheFourthQuarterHitEmptiesTheBarAndStartsTheDeath) {
    auto& hyena = animal("Hyena", 0.25f, false, true, true);
    world.step();
    hyena.CommonHealth_Enable_Dis(true);
    // Quarters are exact in binary, so the steps from 1 down to 0 gather no rounding error. The
    // third hit leaves 0.25, still above the death line of 0.1, and only the fourth crosses it.
    const float expected[] = {0.75f, 0.5f, 0.25f, 0};
    for (int i = 0; i < 4; ++i) {
        hyena.Common_Health_by_WildAnimals();
        EXPECT_FLOAT_EQ(bar->value(), expected[i]);
        EXPECT_FLOAT_EQ(hyena.remaining_health(), expected[i]);
        EXPECT_EQ(hyena.dying(), i == 3) << "after hit " << i + 1;
    }
    // One such line is logged for a death, so counting them shows whether it started more than
    // once.
    EXPECT_EQ(lines_with("enddd"), 1);
    EXPECT_EQ(hyena.object().tag(), "Untagged");
    EXPECT_FALSE(hyena.object().get<host::BoxVolume>()->enabled());
    EXPECT_FALSE(hyena.object().get<Predator>()->enabled());
    EXPECT_FALSE(agent_on(hyena));
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(hyena.object().child(0).active_self());  // layer 14
    EXPECT_TRUE(hyena.object().child(1).active_self());
    // An empty bar ignores further hits.
    hyena.Common_Health_by_WildAnimals();
    EXPECT_EQ(lines_with("enddd"), 1);
}

TEST_F(HealthBarDecreas1, WithoutPredatorBehaviourTheDyingAnimalKeepsItsAgent) {
    auto& hyena = animal("Hyena", 1, false);
    world.step();
    hyena.CommonHealth_Enable_Dis(true);
    hyena.Common_Health_by_WildAnimals();
    ASSERT_TRUE(hyena.dying());
    EXPECT_TRUE(agent_on(hyena));
    EXPECT_FALSE(hyena.object().get<host::BoxVolume>()->enabled());
}

// The bar's value before the hit, the amount the hit takes, and whether what is left kills.
struct ThresholdCase {
    float before;
    float per_hit;
    bool dies;
};

class TheDeathLine : public HealthBarDecreas1,
                     public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(TheDeathLine, IsAtOrBelowOneTenth) {
    auto& hyena = animal("Hyena", GetParam().per_hit, false);
    world.step();
    hyena.CommonHealth_Enable_Dis(true);
    // Set after showing, which writes the animal's own health of 1 to the bar. The hit subtracts
    // from the slider's value: 0.2 - 0.1 leaves 0.1 and kills, whereas 1 - 0.1 would leave 0.9.
    bar->set_value(GetParam().before);
    hyena.Common_Health_by_WildAnimals();
    EXPECT_EQ(hyena.dying(), GetParam().dies) << "left " << bar->value();
}

// As floats, 0.2f is exactly twice 0.1f, so the first case lands on the limit itself and proves it
// inclusive.
INSTANTIATE_TEST_SUITE_P(Cases, TheDeathLine,
                         ::testing::Values(ThresholdCase{0.2f, 0.1f, true},    // exactly 0.1
                                           ThresholdCase{0.25f, 0.1f, false},  // 0.15
                                           ThresholdCase{0.1f, 0.05f, true}));

TEST_F(HealthBarDecreas1, ACounterAttackHitLandsLaterAndIsRemembered) {
    auto& lion = animal("Lion", 0.25f, true);
    world.step();
    lion.CommonHealth_Enable_Dis(true);
    lion.Common_Health_by_WildAnimals();
    run_for(1.5);
    // The hit lands between 1.5 s and 1.7 s after the call; until then neither the bar nor the
    // agent changes.
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_TRUE(agent_on(lion));
    run_for(0.2);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    EXPECT_FALSE(agent_on(lion));
    EXPECT_TRUE(anim(lion).get_bool("attack"));
    EXPECT_FALSE(anim(lion).get_bool("walk"));
    // Hiding and showing again rewrites the bar from the animal's stored health, so 0.75 here
    // means the late hit was saved as well as drawn.
    lion.CommonHealth_Enable_Dis(false);
    lion.CommonHealth_Enable_Dis(true);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);

    // Attack 2.5 s, idle 0.2 s, walk 3 s, then stand.
    run_for(2.5);
    // The three groups of checks fall 4.2, 4.4 and 7.4 s after the hit was called. With a landing
    // between 1.5 and 1.7 s, they meet the idle pause, the walk and the final stand in turn.
    EXPECT_FALSE(anim(lion).get_bool("attack"));
    EXPECT_TRUE(anim(lion).get_bool("idle"));
    run_for(0.2);
    EXPECT_TRUE(anim(lion).get_bool("walk"));
    EXPECT_TRUE(agent_on(lion));
    run_for(3);
    EXPECT_FALSE(anim(lion).get_bool("walk"));
    EXPECT_TRUE(anim(lion).get_bool("idle"));
    EXPECT_FALSE(agent_on(lion));
}

TEST_F(HealthBarDecreas1, EachAnimalKeepsItsOwnHealthOnTheSharedBar) {
    auto& first = animal("Hyena", 0.25f, false);
    auto& second = animal("Lion", 0.5f, false);
    world.step();
    first.CommonHealth_Enable_Dis(true);
    first.Common_Health_by_WildAnimals();
    first.CommonHealth_Enable_Dis(false);
    second.CommonHealth_Enable_Dis(true);
    // The first animal left the bar at 0.75; showing the second must replace that with its own
    // full health.
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_EQ(picture->sprite.name, "Lion_picture");
    second.Common_Health_by_WildAnimals();
    second.CommonHealth_Enable_Dis(false);
    first.CommonHealth_Enable_Dis(true);
    // The second animal's hit took the bar to 0.5 in between, which must not leak into the first
    // one's 0.75.
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    EXPECT_EQ(picture->sprite.name, "Hyena_picture");
}

struct HideCase {
    bool with_sound;
    double hidden_after;  // seconds after the death began
};

class TheBodyHides : public HealthBarDecreas1, public ::testing::WithParamInterface<HideCase> {};

TEST_P(TheBodyHides, AfterTheDeathAnimationAndSound) {
    auto& hyena = animal("Hyena", 1, false, GetParam().with_sound);
    world.step();
    hyena.CommonHealth_Enable_Dis(true);
    hyena.Common_Health_by_WildAnimals();
    run_for(2.4);
    EXPECT_FALSE(anim(hyena).take_trigger("death"));
    // Brackets the moment of hiding by 0.1 s on each side. With sound the checks fall at 2.4 and
    // 2.6 s; without it, 8 s more pass first and they fall at 10.4 and 10.6 s.
    run_for(GetParam().hidden_after - 2.4 - 0.1);
    EXPECT_TRUE(hyena.object().active_self());
    run_for(0.2);
    EXPECT_FALSE(hyena.object().active_self());
    EXPECT_TRUE(anim(hyena).take_trigger("death"));
    EXPECT_EQ(sounds_played("roar_death"), GetParam().with_sound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TheBodyHides,
                         ::testing::Values(HideCase{true, 2.5}, HideCase{false, 10.5}));

TEST_F(HealthBarDecreas1, CounterAttacksPendingAtTheDeathNeitherRepeatItNorWakeTheBody) {
    // Without a sound source the body is hidden only 10.5 s after the death, so it is still active
    // during all the checks below.
    auto& hyena = animal("Hyena", 0.5f, true, false);
    world.step();
    hyena.CommonHealth_Enable_Dis(true);
    hyena.Common_Health_by_WildAnimals();
    run_for(0.1);
    hyena.Common_Health_by_WildAnimals();
    run_for(0.1);
    hyena.Common_Health_by_WildAnimals();
    // The first two land and kill; the third finds a dying animal.
    run_for(1.6);
    EXPECT_TRUE(hyena.dying());
    EXPECT_FLOAT_EQ(bar->value(), 0);
    EXPECT_FALSE(agent_on(hyena));
    // A full counter-attack takes 2.5 + 0.2 + 3 = 5.7 s, so these 6 s let any leftover sequence
    // play out before the log, agent and trigger are checked.
    run_for(6);
    EXPECT_EQ(lines_with("enddd"), 1);
    EXPECT_FALSE(agent_on(hyena));
    EXPECT_FALSE(anim(hyena).get_bool("walk"));
    EXPECT_EQ(anim(hyena).triggers().size(), 1u);
}

TEST_F(HealthBarDecreas1, WithoutAnAgentACounterAttackHitLowersNothing) {
    auto& hyena = animal("Hyena", 0.5f, true);
    // Removed before the first step, so the animal has no agent from its very first frame.
    host::world().destroy(*hyena.object().get<host::NavAgent>());
    world.step();
    hyena.CommonHealth_Enable_Dis(true);
    hyena.Common_Health_by_WildAnimals();
    // Longer than the 1.7 s within which a counter-attack hit lands when there is an agent.
    run_for(2);
    EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(HealthBarDecreas1, APanelWithoutASliderMakesHitsDoNothing) {
    host::GameObject& bare = make("BarePanel");
    auto& hyena = animal("Hyena", 0.5f, false);
    hyena.CommonHealth = &bare;
    world.step();
    hyena.CommonHealth_Enable_Dis(true);
    hyena.Common_Health_by_WildAnimals();
    hyena.Common_Health_by_WildAnimals();
    EXPECT_FALSE(hyena.dying());
    EXPECT_FLOAT_EQ(hyena.remaining_health(), 1);
    // One line for one showing and two hits: the missing slider is not reported again for each
    // hit.
    EXPECT_EQ(lines_with("has no slider"), 1);
}

}  // namespace
