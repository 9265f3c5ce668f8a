#pragma once
// A predator: patrols its points on the navigation mesh until the active
// player is inside its territory (see PredatorTerritory) and closer than 21 units,
// then chases the player, attacks within `Stoping_Distance` and keeps
// attacking until the player is farther than `Stoping_Distance` +
// `AttackDistance`. An attacking predator bites once a second: through the
// first-person kit's damage while the first-person player is active, or 10
// points off the shared health bar of the third-person character.
//
// A state decided in one frame takes effect in the next. The predator learns
// the active player from play_events::Player_Updated_Info; it subscribes
// once, at start, and unsubscribes when disabled (for good: its death
// disables it).

#include <string>
#include <vector>

#include "host/animation/animation.h"
#include "host/audio/audio.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"

namespace host {
class NavAgent;
}
class AnimalHealth;
class KitHealthBar;

class Predator : public host::Component {
public:
    // Only a player closer than this (and inside the territory) is engaged.
    static constexpr float kEngageBelow = 21;
    // The patrol takes its next point once less than this remains.
    static constexpr float kArrivedBelow = 0.1f;
    // Scaled game time between the start of a bite and its damage.
    static constexpr double kBiteDelay = 1;

    std::vector<host::Ref<host::GameObject>> points;  // patrol points
    int destPoint = 0;                                // index of the patrol point to use next
    float distance = 0;                               // read by no operation
    float radius = 5;                                 // read by no operation
    bool current_status = true;                       // true while patrolling, false while engaged
    bool attack_Status = false;                       // while engaged: true attacks, false chases
    bool no_bite_pending = true;                      // true while no bite is pending
    // The own parts, found at start (whatever a scene gives them before).
    host::Ref<host::StateMachine> anim;   // own; bools "walk" and "attack"
    host::Ref<host::NavAgent> agent;      // own
    host::Ref<AnimalHealth> self_Health;  // own; empty on shared-bar animals
    bool movement = false;                // true while a player or vehicle is inside the territory
    host::Ref<host::GameObject> player_;  // the current target, from the player-view event
    host::Ref<host::GameObject> Fps_Player;              // root of the first-person player
    host::Ref<host::GameObject> Character_Player;        // the third-person character
    host::Ref<KitHealthBar> fps_health_for_Simple_Chrt;  // takes the bites on the character
    host::Ref<host::SoundSource> AttackSound;            // own sound source, found at start
    float Stoping_Distance = 0;                          // attack range, world units, >= 0
    float AttackDistance = 0;         // margin beyond the range before an attack ends, world units
    float Player_Health_Dec_Val = 0;  // damage of one bite on the first-person player
    bool Is_Simple_Patrol = false;    // true: points in order; false: a random point each time

    void Update_Player_Info(const std::string& name);
    void GotoNextPoint();
    void Move_();
    void Attack_Animation();
    void GoToPlayerDestionation();
    // Wait 1; bite the target: the kit's damage while the first-person player
    // is active, otherwise the character's health bar. Then the next bite may start.
    host::Routine Delay_For_HealthDeacrease();

    host::GameObject* target() const { return player_.get(); }

protected:
    void on_start() override;
    void on_frame() override;
    void on_disable() override;

private:
    bool in_hit_reaction() const;
    bool subscribed_ = false;
};
