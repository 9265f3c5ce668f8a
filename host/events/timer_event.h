#pragma once
// Scene event: runs bound operations once, `delay` seconds of scaled game
// time after the component starts. The wait is a routine of this component:
// deactivating its object (or unloading the scene) before the time cancels
// the event for good, and a zero time scale holds it. A delay of 0 runs the
// calls in the start itself.

#include <vector>

#include "host/core/component.h"
#include "host/core/reflect.h"
#include "host/core/routine.h"

namespace host {

class TimerEvent : public Component {
public:
    float delay = 0;               // seconds of scaled game time after the start, >= 0
    std::vector<Binding> on_time;  // run once when the time is up

    bool fired() const { return fired_; }

protected:
    void on_start() override;

private:
    Routine wait_then_fire();
    bool fired_ = false;
};

}  // namespace host
