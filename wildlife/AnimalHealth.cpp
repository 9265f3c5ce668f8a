/*
 * Takes an animal from the player's hits to the removal of its corpse. The weapon kit's hit route,
 * set at the bottom, calls HealthStatus, which lowers the slider, may start a flinch, and calls
 * die once the bar is low enough. Two routines finish the work later: one ends the flinch, the
 * other destroys the object. They share isDie, which makes later hits do nothing and keeps a
 * pending flinch from waking a dead animal. The sibling components are looked up in on_start and
 * most are optional.
 */
#include "wildlife/AnimalHealth.h"

#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_ports.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/path_mover.h"
#include "host/physics/body.h"
#include "objectives/HuntTally.h"
#include "player/ShotDamage.h"
#include "wildlife/CorpseRoll.h"
#include "wildlife/LoopWalker.h"
#include "wildlife/Predator.h"
#include "wildlife/WaypointFlight.h"
#include "wildlife/corpse.h"

namespace {

void set_enabled_if_present(host::Component* component, bool enabled) {
    if (component) component->set_enabled(enabled);
}

}  // namespace

// The agent and predator are replaced by what the object has, even when that is null. The other
// siblings are assigned only when found, so an anim set from the scene stays if the object has no
// state machine of its own.
void AnimalHealth::on_start() {
    if (auto* own = object().get<host::StateMachine>()) anim = own;
    agent = object().get<host::NavAgent>();
    random_Nav = object().get<Predator>();
    if (auto* flee = object().get<WaypointFlight>()) move_away = flee;
    Survival_levelsManager = host::scene().find_first<HuntTally>();
    if (!Survival_levelsManager) {
        host::log("Health_Bar_Decreas on \"", object().name(),
                  "\": the scene has no active SurvivalLevelsManager; kills of this animal are "
                  "not tallied and it plays no sounds");
    }
    if (auto* mover = object().get<host::PathMover>()) pathMove_ = mover;
    if (auto* walker = object().get<LoopWalker>()) simple_Nav_move = walker;
    if (auto* tumble = object().get<CorpseRoll>()) bodyRotate_ = tumble;
}

// The damage is a shared value read at the moment of the hit, so it must be set before this runs.
// The bar is used unchecked, which is why its field is registered as required.
void AnimalHealth::HealthStatus() {
    if (isDie) return;
    host::Slider& bar = *slider_bar;
    bar.set_value(bar.value() - ShotDamage::Health_Decrease_Value);

    // Damage has already been taken; these flags only limit the flinch. With a Get_Hit_Duration of
    // 1, hits at 0 and 2.5 seconds both hurt, but only the first flinches; the next flinch can
    // come after 3.
    if (anim && getHit_ && getHit_Status) {
        anim->set_bool("walk", false);
        anim->set_bool("getHit", true);
        set_enabled_if_present(agent.get(), false);
        start_routine(delay_For_GetHit());
        if (Survival_levelsManager) Survival_levelsManager->Play_Get_HitSound(ObjectName);
        getHit_ = false;
        getHit_Status = false;
    }

    // The limit itself is survived. A killing hit can flinch and die in the same call.
    if (bar.value() < kDeathBelow) die();
}

void AnimalHealth::die() {
    set_enabled_if_present(random_Nav.get(), false);
    set_enabled_if_present(object().get_in_children<host::Canvas>(), false);
    set_enabled_if_present(agent.get(), false);
    if (anim) anim->set_trigger("death");
    // Destruction waits for the end of the frame; a flight still due in this
    // frame must not wake the corpse's agent.
    if (move_away) {
        move_away->set_enabled(false);
        host::world().destroy(*move_away);
    }
    // The tally counts the kill, and may complete the level, before the death goes on.
    if (Survival_levelsManager) {
        Survival_levelsManager->Update_Hunting_Status(object().name());
        Survival_levelsManager->Play_DeathSound(ObjectName);
    }
    // The corpse stays for this routine's wait of 2 and then the destroy delay of 5, about 7 in
    // all.
    start_routine(Delay_For_Death());
    // Only an animal moved along a path gets a body here: its mover stops first, then gravity
    // takes it down, with the tumble if it has one.
    if (pathMove_) {
        pathMove_->stop();
        object().add<host::Body>().use_gravity = true;
        set_enabled_if_present(bodyRotate_.get(), true);
    }
    set_enabled_if_present(simple_Nav_move.get(), false);
    if (Arrow_3d) Arrow_3d->set_active(false);
    isDie = true;
    wildlife::mark_corpse(object());
}

host::Routine AnimalHealth::delay_For_GetHit() {
    co_await host::wait(Get_Hit_Duration);
    if (anim) anim->set_bool("getHit", false);
    // A dead animal stays still: its agent was stopped for good at the death.
    if (!isDie) {
        // Only a checkpoint walker whose LoopWalker is still enabled goes back to walking; others
        // just leave the flinch.
        if (is_CheckPost_Movements && simple_Nav_move && simple_Nav_move->enabled() && anim) {
            anim->set_bool("idle", false);
            anim->set_bool("walk", true);
        }
        set_enabled_if_present(agent.get(), true);
    }
    // HealthStatus needs both flags, so this one alone does not yet allow a new flinch.
    getHit_ = true;
    co_await host::wait(2);
    getHit_Status = true;
}

host::Routine AnimalHealth::Delay_For_Death() {
    co_await host::wait(2);
    host::world().destroy(object(), 5);
}

namespace {

using H = AnimalHealth;
// Built before main runs, this ties the names on the left to the members, and the hit operation to
// HealthStatus.
const host::Reflect<H> reflect_health_bar_decreas =
    host::Reflect<H>(H::kTypeName)
        .field("slider_bar", &H::slider_bar)
        .required()
        .field("agent", &H::agent)
        .field("anim", &H::anim)
        .field("getHit_", &H::getHit_)
        .field("getHit_Status", &H::getHit_Status)
        .field("Get_Hit_Duration", &H::Get_Hit_Duration)
        .field("ObjectName", &H::ObjectName)
        .field("is_CheckPost_Movements", &H::is_CheckPost_Movements)
        .field("Arrow_3d", &H::Arrow_3d)
        .op(H::kHitOperation, &H::HealthStatus)
        .check([](const H& h, host::CheckReport& report) {
            if (h.object().tag() != H::kHuntedTag) {
                report.push_back(std::string("the animal's object needs the tag \"") +
                                 H::kHuntedTag + "\": the weapon's hits reach " + H::kHitOperation +
                                 " only on objects with that tag");
            }
            const host::Slider* bar = h.slider_bar.get();
            const host::Canvas* canvas =
                bar ? bar->object().get_in_parent<host::Canvas>() : nullptr;
            const bool canvas_on_animal = canvas && (&canvas->object() == &h.object() ||
                                                     canvas->object().is_descendant_of(h.object()));
            // A missing bar is not reported here, since the field is already required.
            if (bar && !canvas_on_animal) {
                report.push_back(
                    "slider_bar should sit under a Canvas among the animal's "
                    "descendants: the death hides that canvas");
            }
            // An inactive tally satisfies this check, while on_start looks for an active one.
            if (!h.object().scene().find_first_including_inactive<HuntTally>()) {
                report.push_back(
                    "needs a SurvivalLevelsManager in the scene: it tallies this animal's kill "
                    "and plays its sounds");
            }
        });

// The weapons' hits reach an animal's health through the kit's hit route, set
// here like the game's other kit ports.
const bool hit_route_installed = [] {
    // The route uses the same constants as the registration and the tag check, so the three stay
    // in step.
    host::fps::ports().hits = {H::kHuntedTag, H::kTypeName, H::kHitOperation};
    return true;
}();

}  // namespace
