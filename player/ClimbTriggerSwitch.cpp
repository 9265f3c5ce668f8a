/*
 * Enables the referenced box trigger on any entry, whoever enters; repeated entries just enable it
 * again, and the reference must be set.
 */
#include "player/ClimbTriggerSwitch.h"

#include "host/core/reflect.h"

void ClimbTriggerSwitch::on_trigger_enter(host::Collider& other) {
    (void)other;
    triggerToActivate->set_enabled(true);
}

namespace {
using E = ClimbTriggerSwitch;
const host::Reflect<E> reflect_edge_climb_trigger_activate =
    host::Reflect<E>("EdgeClimbTriggerActivate")
        .field("triggerToActivate", &E::triggerToActivate)
        .required();
}  // namespace
