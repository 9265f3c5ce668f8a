#pragma once
// Switches a climbing trigger on when anything enters this trigger. It never
// switches it off again.

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/physics/collider.h"

class ClimbTriggerSwitch : public host::Component {
public:
    host::Ref<host::BoxVolume> triggerToActivate;  // the box trigger to enable

    void on_trigger_enter(host::Collider& other) override;
};
