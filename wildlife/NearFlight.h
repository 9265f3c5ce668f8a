#pragma once
// Prey that runs away across the navigation mesh whenever the player is
// within 10 units, planning a new run every frame while it is, and keeping
// level while it runs. A dead animal (wildlife/corpse.h) runs no more.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "wildlife/corpse.h"

namespace host {
class NavAgent;
}

class NearFlight : public host::Component, public wildlife::CorpseAware {
public:
    static constexpr float kNoticeBelow = 20;  // only logged
    static constexpr float kRunBelow = 10;     // world units

    host::Ref<host::GameObject> player;  // the object to flee from
    host::Ref<host::NavAgent> agent;     // own agent, found at start
    float nextTurnTime = 0;              // game time of the next plan; written only
private:
    host::Ref<host::GameObject> startTransform;  // the animal itself once it has run
public:
    float multiplyBy = 0;  // how far ahead the flight point lies, world units

    void FlightStep();

protected:
    void on_start() override;
    void on_frame() override;
};
