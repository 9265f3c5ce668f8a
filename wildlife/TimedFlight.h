#pragma once
// Prey that runs away across the navigation mesh on a timer: it plans a run
// at start and again at the first frame more than 5 seconds of game time
// after the last plan, wherever the player is. Unlike NearFlight it keeps
// the full facing away from the player, tilt included. A dead animal
// (wildlife/corpse.h) runs no more.

#include "host/animation/animation.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "wildlife/corpse.h"

namespace host {
class NavAgent;
}

class TimedFlight : public host::Component, public wildlife::CorpseAware {
public:
    host::Ref<host::GameObject> player;  // the object to flee from
    host::Ref<host::NavAgent> agent;     // own agent, found at start
    float nextTurnTime = 0;              // game time of the next plan, seconds
private:
    host::Ref<host::GameObject> startTransform;  // the animal itself once it has run
public:
    float multiplyBy = 0;              // how far ahead the flight point lies, world units
    host::Ref<host::ClipPlayer> anim;  // own clip player, found at start; read by no operation

    void FlightStep();

    float next_turn_time() const { return nextTurnTime; }

protected:
    void on_start() override;
    void on_frame() override;
};
