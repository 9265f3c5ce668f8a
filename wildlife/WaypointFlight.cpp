/*
 * Sends the agent held by the animal's AnimalHealth from point to point, depending on how near the
 * player is. on_start finds the health, picks a first player and subscribes to player changes,
 * which on_destroy undoes. Each frame decides whether the animal runs on, stands or stays as it
 * is, and calls Movement_ when the agent has almost arrived. Movement_ sets speed and pose and
 * lets take_next_point choose the destination and advance destPoint.
 */
#include "wildlife/WaypointFlight.h"

#include "game/play_events.h"
#include "host/animation/animation.h"
#include "host/core/math.h"
#include "host/core/reflect.h"
#include "host/navigation/nav_agent.h"
#include "wildlife/AnimalHealth.h"
#include "wildlife/player_view.h"
#include "wildlife/route_points.h"

void WaypointFlight::on_start() {
    if (auto* health = object().get<AnimalHealth>()) Self_Health = health;
    // Gives the animal a player before the first event arrives; if Character_Player is unset,
    // player_ keeps its value.
    Update_Player_Info("chrt");
    play_events::Player_Updated_Info.add(*this, &WaypointFlight::Update_Player_Info);
    subscribed_ = true;
}

// The handler stays while the component exists, disabled or not.
void WaypointFlight::on_destroy() {
    // Nothing was added if on_start never ran.
    if (!subscribed_) return;
    play_events::Player_Updated_Info.remove(*this, &WaypointFlight::Update_Player_Info);
    subscribed_ = false;
}

void WaypointFlight::Update_Player_Info(const std::string& name) {
    wildlife::follow_player_view(name, player_, Fps_Player, Character_Player);
}

void WaypointFlight::on_frame() {
    host::NavAgent* agent = Self_Health ? Self_Health->nav_agent() : nullptr;
    // The death destroys this component only at the end of its frame.
    if (!agent || Self_Health->dead()) return;
    if (!isSimpleRun) {
        if (!player_) return;
        const float d = host::distance(player_->transform().position(), transform().position());
        if (d >= kIgnoreFrom) return;
        // With the player close but get_hit_ready false, the other branch runs, its distance test
        // fails and the agent is left alone; the return there also keeps a new point from being
        // taken.
        if (d < stoppingDistance && Self_Health->get_hit_ready()) {
            agent->set_enabled(true);
        } else {
            // With stoppingDistance 8 the animal runs on below 8, keeps its present state from 8
            // to 9, and stands above 9 until the player is 20 away.
            if (d > stoppingDistance + kStandMargin) {
                agent->set_enabled(false);
                if (host::StateMachine* anim = Self_Health->animator())
                    anim->set_bool("walk", false);
            }
            return;
        }
    }
    if (agent->remaining_distance() < kArrivedBelow) Movement_();
}

void WaypointFlight::Movement_() {
    // Looked up and tested again because this method is also exposed as an operation and can run
    // without on_frame's checks.
    host::NavAgent* agent = Self_Health ? Self_Health->nav_agent() : nullptr;
    if (agent) agent->speed = AgentSpeed;
    if (Self_Health) {
        if (host::StateMachine* anim = Self_Health->animator()) anim->set_bool("walk", true);
    }
    // Draws at random when fleeing and goes in order for a simple run: three points give 0, 1, 2,
    // 0. The index advances even if the entry is empty or there is no agent.
    host::GameObject* point = wildlife::take_next_point(points, destPoint, !isSimpleRun);
    if (agent && point) agent->set_destination(point->transform().position());
}

namespace {

using M = WaypointFlight;
const host::Reflect<M> reflect_move_away_script =
    host::Reflect<M>("MoveAway_Script")
        .field("Self_Health", &M::Self_Health)
        .field("player_", &M::player_)
        .field("Fps_Player", &M::Fps_Player)
        .field("Character_Player", &M::Character_Player)
        .field("points", &M::points)
        .field("AgentSpeed", &M::AgentSpeed)
        .field("destPoint", &M::destPoint)
        .field("distance", &M::distance)
        .field("stoppingDistance", &M::stoppingDistance)
        .field("isSimpleRun", &M::isSimpleRun)
        .op("Update_Player_Info", &M::Update_Player_Info)
        .op("Movement_", &M::Movement_)
        .check([](const M& m, host::CheckReport& report) {
            const auto* health = m.object().get<AnimalHealth>();
            if (!health) {
                report.push_back(
                    "needs a Health_Bar_Decreas on the same object: the flight uses "
                    "its agent, animator and hit reaction");
            }
            if (!m.object().get<host::NavAgent>()) {
                report.push_back("needs a NavAgent on the same object: the animal runs with it");
            }
            // A simple run never looks at the player, so it needs neither object.
            if (!m.isSimpleRun && !m.Character_Player && !m.Fps_Player) {
                report.push_back(
                    "needs Character_Player or Fps_Player: the animal has no one "
                    "to flee from");
            }
        });

}  // namespace
