/*
 * Carries one animal's health through a slider that several animals share. CommonHealth_Enable_Dis
 * loads this animal's stored health into the slider, and each hit then goes through lower_bar,
 * which lowers the slider and stores the result again. Check_HealthStatus compares the slider with
 * the death threshold and, once, starts the death and its closing routine. The slider must
 * therefore be showing this animal before its hits arrive. Delayed hits run in GetHit_, which
 * tests dying_ after each wait because the death can begin in between.
 */
#include "wildlife/SharedBarHealth.h"

#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/navigation/nav_agent.h"
#include "host/physics/collider.h"
#include "wildlife/Predator.h"
#include "wildlife/corpse.h"

void SharedBarHealth::on_start() {
    if (auto* own = object().get<host::StateMachine>()) anim = own;
    if (auto* predator = object().get<Predator>()) random_nav_script = predator;
    if (auto* own = object().get<host::NavAgent>()) agent_ = own;
    if (auto* own = object().get<host::SoundSource>()) self_audio = own;
    // The panel is usually hidden at start, so the search includes inactive objects.
    if (CommonHealth) {
        if (auto* slider = CommonHealth->get_in_children<host::Slider>())
            CommonHealth_Slider = slider;
    }
    if (!CommonHealth_Slider) {
        host::log("Health_Bar_Decreas1 on \"", object().name(),
                  "\": CommonHealth has no slider among its descendants; hits on this animal "
                  "change nothing");
    }
}

void SharedBarHealth::CommonHealth_Enable_Dis(bool val) {
    if (!CommonHealth) return;
    if (!val) {
        CommonHealth->set_active(false);
        return;
    }
    CommonHealth->set_active(true);
    // The slider may still hold another animal's value. Without this write the first hit would be
    // subtracted from that animal's health.
    if (CommonHealth_Slider) CommonHealth_Slider->set_value(TotalHealthValue);
    if (host::GameObject* holder = CommonHealth->child_or_null(1)) {
        if (auto* picture = holder->get<host::Image>()) picture->sprite = AnimalImage;
    }
}

void SharedBarHealth::Common_Health_by_WildAnimals() {
    // An empty bar takes no more hits, so no further reaction routine starts either.
    if (!CommonHealth_Slider || CommonHealth_Slider->value() <= 0) return;
    if (IsGetHit) {
        start_routine(GetHit_());
        return;
    }
    lower_bar();
    Check_HealthStatus();
}

bool SharedBarHealth::lower_bar() {
    if (!CommonHealth_Slider) return false;
    // The slider is the working value and TotalHealthValue its copy, read back afterwards so that
    // both agree. With Healthbarvalue 0.25 a full bar of 1 goes to 0.75, 0.5, 0.25 and 0, and the
    // fourth hit is the first at or below 0.1.
    CommonHealth_Slider->set_value(CommonHealth_Slider->value() - Healthbarvalue);
    TotalHealthValue = CommonHealth_Slider->value();
    return true;
}

void SharedBarHealth::Check_HealthStatus() {
    if (dying_ || !CommonHealth_Slider) return;
    if (CommonHealth_Slider->value() > kDeathAtOrBelow) return;
    // Set before anything else, so a repeated call returns at the top and a waiting GetHit_ stops
    // when it resumes.
    dying_ = true;
    // Sets the flag on the movers of this object that are CorpseAware, which they read in their
    // own frames.
    wildlife::mark_corpse(object());
    if (random_nav_script) {
        random_nav_script->set_enabled(false);
        if (agent_) agent_->set_enabled(false);
    }
    if (auto* volume = object().get_in_parent<host::BoxVolume>()) volume->set_enabled(false);
    object().set_tag("Untagged");
    if (CommonHealth) CommonHealth->set_active(false);
    start_routine(Delay_For_DisplyObject());
    host::log("enddd");
}

host::Routine SharedBarHealth::GetHit_() {
    co_await host::wait(1.6);
    // The death may have begun through another hit during the wait; this one must then change
    // nothing.
    if (dying_ || !agent_) co_return;
    if (lower_bar()) Check_HealthStatus();
    agent_->set_enabled(false);
    if (self_audio) self_audio->play();
    if (!anim) co_return;
    anim->set_bool("walk", false);
    anim->set_bool("idle", false);
    anim->set_bool("attack", true);
    co_await host::wait(2.5);
    if (dying_ || !anim) co_return;
    anim->set_bool("walk", false);
    anim->set_bool("idle", true);
    anim->set_bool("attack", false);
    co_await host::wait(0.2);
    // Going on after the death would set the walk pose and switch the agent back on for a dead
    // animal.
    if (dying_ || !anim) co_return;
    anim->set_bool("walk", true);
    anim->set_bool("idle", false);
    if (agent_) agent_->set_enabled(true);
    co_await host::wait(3);
    if (dying_ || !anim) co_return;
    anim->set_bool("walk", false);
    anim->set_bool("idle", true);
    if (agent_) agent_->set_enabled(false);
}

host::Routine SharedBarHealth::Delay_For_DisplyObject() {
    // Only direct children are tested for the layer, and they disappear before the first wait.
    for (const auto& child : object().children()) {
        if (child->layer() == kHiddenAtDeathLayer) child->set_active(false);
    }
    co_await host::wait(2.5);
    if (anim) anim->set_trigger("death");
    if (self_audio) {
        self_audio->play_one_shot(deathSound);
        object().set_active(false);
        co_return;
    }
    // Reached only without a sound source: the object hides 10.5 seconds after the routine starts,
    // 2.5 before the trigger and 8 after it.
    co_await host::wait(8);
    object().set_active(false);
}

namespace {

using H = SharedBarHealth;
const host::Reflect<H> reflect_health_bar_decreas1 =
    host::Reflect<H>("Health_Bar_Decreas1")
        .field("CommonHealth", &H::CommonHealth)
        .required()
        .field("AnimalImage", &H::AnimalImage)
        .field("Healthbarvalue", &H::Healthbarvalue)
        .field("deathSound", &H::deathSound)
        .field("IsGetHit", &H::IsGetHit)
        .op("CommonHealth_Enable_Dis", &H::CommonHealth_Enable_Dis)
        .op("Common_Health_by_WildAnimals", &H::Common_Health_by_WildAnimals)
        .op("Check_HealthStatus", &H::Check_HealthStatus)
        .check([](const H& h, host::CheckReport& report) {
            // Without a panel there is nothing to inspect; the field itself is marked required.
            const host::GameObject* panel = h.CommonHealth.get();
            if (!panel) return;
            if (!panel->get_in_children<host::Slider>()) {
                report.push_back(
                    "CommonHealth needs a Slider on itself or a descendant: it is "
                    "the shared health bar");
            }
            // The same child that CommonHealth_Enable_Dis gives the picture to, so the index must
            // match there.
            const host::GameObject* holder = panel->child_or_null(1);
            if (!holder || !holder->get<host::Image>()) {
                report.push_back(
                    "CommonHealth needs an Image on its child 1: it shows the "
                    "animal's picture");
            }
        });

}  // namespace
