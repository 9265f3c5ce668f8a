/*
 * Drives a predator with two flags: current_status selects patrol, and attack_Status selects
 * attack over chase while engaged. Each frame first acts on the flags as they stand, then sets
 * them from the target's distance and the territory flag, movement, which PredatorTerritory
 * writes. Attacking switches the agent off and starts delayed bites one at a time, while patrol
 * and chase switch it on again. The target comes from the player-view event, so it can change or
 * be empty at any time.
 */
#include "wildlife/Predator.h"

#include "game/play_events.h"
#include "host/core/check.h"
#include "host/core/log.h"
#include "host/core/math.h"
#include "host/core/reflect.h"
#include "host/kits/fps_player.h"
#include "host/navigation/nav_agent.h"
#include "player/KitHealthBar.h"
#include "wildlife/AnimalHealth.h"
#include "wildlife/player_view.h"
#include "wildlife/route_points.h"

void Predator::on_start() {
    HUNT_ASSERT(!subscribed_, "a predator started twice");
    agent = object().get<host::NavAgent>();
    anim = object().get<host::StateMachine>();
    AttackSound = object().get<host::SoundSource>();
    GotoNextPoint();
    self_Health = object().get<AnimalHealth>();
    // Chooses a first target directly, so the predator need not wait for the first event.
    Update_Player_Info("chrt");
    play_events::Player_Updated_Info.add(*this, &Predator::Update_Player_Info);
    subscribed_ = true;
}

void Predator::on_disable() {
    // Keeps the removal paired with the one made at start, even if disabling comes before the
    // start or happens twice.
    if (!subscribed_) return;
    // Re-enabling does not subscribe again: the predator then keeps its last target.
    play_events::Player_Updated_Info.remove(*this, &Predator::Update_Player_Info);
    subscribed_ = false;
}

void Predator::Update_Player_Info(const std::string& name) {
    wildlife::follow_player_view(name, player_, Fps_Player, Character_Player);
}

bool Predator::in_hit_reaction() const {
    // Shared-bar animals carry no AnimalHealth and never flinch.
    return self_Health && !self_Health->get_hit_ready();
}

void Predator::on_frame() {
    if (!agent) return;
    // An attack leaves the agent disabled, so the first patrol frame after it falls through to the
    // last branch, which enables the agent again. Patrol goes on from the frame after.
    if (current_status && agent->active_and_enabled()) {
        if (agent->remaining_distance() < kArrivedBelow) GotoNextPoint();
    } else if (attack_Status) {
        Attack_Animation();
    } else {
        GoToPlayerDestionation();
        host::log("Currwntstats");
    }

    const host::GameObject* target = player_.get();
    if (!target) {
        // Without a target the predator goes back to patrol, and the distance below is not
        // computed.
        current_status = true;
        attack_Status = false;
        return;
    }
    const float d = host::distance(target->transform().position(), transform().position());
    if (d < kEngageBelow && movement) {
        current_status = false;
        // Starting and ending an attack use different limits, so the predator does not flicker
        // between attack and chase. With Stoping_Distance 3 and AttackDistance 2, it starts below
        // 3, keeps its state from 3 to 5 and stops beyond 5. A flinch only delays the start; it
        // does not end an attack under way.
        if (d < Stoping_Distance && !in_hit_reaction()) {
            attack_Status = true;
        } else if (d > Stoping_Distance + AttackDistance) {
            attack_Status = false;
        }
    } else {
        current_status = true;
        attack_Status = false;
    }
}

void Predator::GotoNextPoint() {
    // Enabled before Move_ sets the destination, because Attack_Animation may have switched it
    // off.
    if (agent) agent->set_enabled(true);
    if (anim) {
        anim->set_bool("walk", true);
        anim->set_bool("attack", false);
    }
    Move_();
}

void Predator::Move_() {
    // The last argument asks for a random point; Is_Simple_Patrol turns that off and keeps the
    // points in order.
    host::GameObject* point = wildlife::take_next_point(points, destPoint, !Is_Simple_Patrol);
    if (agent && point) agent->set_destination(point->transform().position());
}

void Predator::Attack_Animation() {
    // The predator stands still while it attacks; GotoNextPoint or GoToPlayerDestionation lets it
    // walk again.
    if (agent) agent->set_enabled(false);
    if (anim) {
        anim->set_bool("walk", false);
        anim->set_bool("attack", true);
    }
    // look_at keeps the facing when the player stands on the predator's spot.
    if (player_) transform().look_at(player_->transform().position());
    // This method runs every attacking frame, but the flag lets only one bite be pending, and a
    // sound still playing is not restarted.
    if (no_bite_pending) {
        start_routine(Delay_For_HealthDeacrease());
        if (AttackSound && !AttackSound->is_playing()) AttackSound->play();
    }
}

host::Routine Predator::Delay_For_HealthDeacrease() {
    no_bite_pending = false;
    co_await host::wait(kBiteDelay);
    // The player is looked at after the wait, so a switch of player in that second decides who
    // takes the damage.
    if (Fps_Player && Fps_Player->active_in_hierarchy()) {
        host::fps::Player* kit = player_ ? player_->get_in_children<host::fps::Player>() : nullptr;
        if (kit) kit->apply_damage(Player_Health_Dec_Val, &transform(), true);
    } else if (fps_health_for_Simple_Chrt) {
        fps_health_for_Simple_Chrt->Normal_Health_Dec();
    }
    // Reopened even when neither branch found anything to hurt, or the predator would never bite
    // again.
    no_bite_pending = true;
}

void Predator::GoToPlayerDestionation() {
    if (agent) agent->set_enabled(true);
    if (anim) {
        anim->set_bool("walk", true);
        anim->set_bool("attack", false);
    }
    // Set anew on each chasing frame, so the path follows a moving player.
    if (agent && player_) agent->set_destination(player_->transform().position());
}

namespace {

using R = Predator;
const host::Reflect<R> reflect_rendom_nev_mesh =
    host::Reflect<R>("Rendom_NevMesh")
        .field("points", &R::points)
        .field("destPoint", &R::destPoint)
        .field("distance", &R::distance)
        .field("radius", &R::radius)
        .field("current_status", &R::current_status)
        .field("attack_Status", &R::attack_Status)
        .field("Bool_For_Courotine", &R::no_bite_pending)
        .field("anim", &R::anim)
        .field("agent", &R::agent)
        .field("self_Health", &R::self_Health)
        .field("movement", &R::movement)
        .field("player_", &R::player_)
        .field("Fps_Player", &R::Fps_Player)
        .field("Character_Player", &R::Character_Player)
        .field("fps_health_for_Simple_Chrt", &R::fps_health_for_Simple_Chrt)
        .field("AttackSound", &R::AttackSound)
        .field("Stoping_Distance", &R::Stoping_Distance)
        .field("AttackDistance", &R::AttackDistance)
        .field("Player_Health_Dec_Val", &R::Player_Health_Dec_Val)
        .field("Is_Simple_Patrol", &R::Is_Simple_Patrol)
        .op("Update_Player_Info", &R::Update_Player_Info)
        .op("GotoNextPoint", &R::GotoNextPoint)
        .op("Move_", &R::Move_)
        .op("Attack_Animation", &R::Attack_Animation)
        .op("GoToPlayerDestionation", &R::GoToPlayerDestionation)
        .check([](const R& r, host::CheckReport& report) {
            if (!r.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: the predator walks with it");
            }
            if (!r.object().get<host::StateMachine>()) {
                report.push_back(
                    "needs a StateMachine on the same object: it plays \"walk\" "
                    "and \"attack\"");
            }
            // One of the two is enough to pass.
            if (!r.Character_Player && !r.Fps_Player) {
                report.push_back(
                    "needs Character_Player or Fps_Player: the predator has no "
                    "one to hunt");
            }
        });

}  // namespace
