#pragma once
// The health of a hunted animal: the slider shown above it. Each weapon hit
// lowers it by the current per-shot damage; a hit on a ready animal plays a
// hit reaction (the animal stops, flinches and cries out); below 0.05 the
// animal dies, its kill is handed to the hunt tally, and its object is
// destroyed 7 seconds later.
//
// Two gates guard the reaction: `getHit_` is false from the start of a
// reaction until `Get_Hit_Duration` seconds later, `getHit_Status` until 2
// seconds after that. Predators and prey read `getHit_` to hold their own
// moves while the animal flinches.

#include <string>

#include "host/animation/animation.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/kits/health_bar.h"
#include "host/ui/ui.h"

namespace host {
class NavAgent;
class PathMover;
}  // namespace host
class HuntTally;
class Predator;
class WaypointFlight;
class CorpseRoll;
class LoopWalker;

class AnimalHealth : public host::HealthBar {
public:
    // Below this health (absolute, whatever the slider's range) the animal dies.
    static constexpr float kDeathBelow = 0.05f;
    // The first-person kit's hit route, installed from these at program
    // start: on an object tagged kHuntedTag, the weapons' hits call the
    // operation kHitOperation of the component registered as kTypeName (this
    // one). The registration uses the same names, so a rename moves both.
    static constexpr const char* kHuntedTag = "Flesh";
    static constexpr const char* kTypeName = "Health_Bar_Decreas";
    static constexpr const char* kHitOperation = "HealthStatus";

    host::Ref<host::Slider> slider_bar;  // the health; range and start value from the scene
private:
    host::Ref<HuntTally> Survival_levelsManager;  // the hunt tally, found at start
    host::Ref<Predator> random_Nav;               // predator behaviour, may be empty
    host::Ref<WaypointFlight> move_away;          // flee behaviour, may be empty
public:
    host::Ref<host::NavAgent> agent;     // own agent, found at start; may be empty
    host::Ref<host::StateMachine> anim;  // "walk", "getHit", "idle", "death"; own one at start
    bool getHit_ = true;         // false from a reaction's start until Get_Hit_Duration later
    bool getHit_Status = false;  // second gate; false at design time: never reacts
    float Get_Hit_Duration = 0;  // seconds of scaled game time, >= 0
    std::string ObjectName;      // sound name for the tally's hit and death sounds
    bool is_CheckPost_Movements = false;   // walks a waypoint loop and resumes after a reaction
    host::Ref<host::GameObject> Arrow_3d;  // marker above the animal, may be empty
private:
    bool isDie = false;                     // set at death; later hits do nothing
    host::Ref<host::PathMover> pathMove_;   // waypoint path mover, may be empty
    host::Ref<CorpseRoll> bodyRotate_;      // tumbling of the falling body, may be empty
    host::Ref<LoopWalker> simple_Nav_move;  // waypoint loop walker, may be empty

public:
    // One hit of the player's weapon.
    void HealthStatus();

    // Wait Get_Hit_Duration; clear "getHit", resume the walk of a loop walker,
    // re-enable the agent, reopen the first gate. Wait 2; reopen the second.
    host::Routine delay_For_GetHit();
    // Wait 2; ask for the object's destruction 5 seconds later.
    host::Routine Delay_For_Death();

    // What predators and prey read.
    bool get_hit_ready() const { return getHit_; }
    bool hit_ready() const override { return getHit_; }
    host::NavAgent* nav_agent() const { return agent.get(); }
    host::StateMachine* animator() const { return anim.get(); }
    bool dead() const override { return isDie; }

protected:
    void on_start() override;

private:
    void die();
};
