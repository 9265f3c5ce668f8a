#pragma once
// Enables the animation state machine of an object some time after this
// component first starts.

#include "host/component.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/routine.h"

class GeneralDelay : public host::Component {
public:
    host::Ref<host::GameObject> obj;  // whose state machine is enabled
    float time = 0;                   // seconds of scaled game time, >= 0

    // Wait `time`; enable the state machine of `obj`.
    host::Routine delay();

protected:
    void on_start() override;
};
