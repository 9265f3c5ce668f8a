#pragma once
// Enables the animation state machine of an object some time after this
// component first starts.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"

class DelayedAnimatorStart : public host::Component {
public:
    host::Ref<host::GameObject> obj;  // whose state machine is enabled
    float time = 0;                   // seconds of scaled game time, >= 0

    // Wait `time`; enable the state machine of `obj`.
    host::Routine delay();

protected:
    void on_start() override;
};
