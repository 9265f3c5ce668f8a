/*
 * Decides from two stored preferences whether the route's guide indicator is shown, and retires
 * the trigger either way. A stored "indication_" of 1 switches the object off at start; otherwise
 * the first matching entry calls Enable_Indi, which is also registered as an operation.
 */
#include "play/RouteGuideTrigger.h"

#include "game/prefs_keys.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/physics/collider.h"
#include "host/store/prefs.h"

void RouteGuideTrigger::on_start() {
    if (host::prefs().get_int(prefs_keys::indication_) == 1) object().set_active(false);
}

void RouteGuideTrigger::on_trigger_enter(host::Collider& other) {
    const host::GameObject& o = other.object();
    if (o.name() == "FPS Player" || o.tag() == "Vehicle" ||
        o.name() == "ThirdPersonController (Player)") {
        Enable_Indi();
    }
}

void RouteGuideTrigger::Enable_Indi() {
    host::Prefs& prefs = host::prefs();
    // On level 3 with the flag unset, the indicator is hidden and the flag stays unset, so level 5
    // can still show it.
    if (prefs.get_int(prefs_keys::indication_) == 1 ||
        prefs.get_int(prefs_keys::Level) != kGuideLevel) {
        if (Indicator) Indicator->set_active(false);
    } else {
        if (Indicator) Indicator->set_active(true);
        // Stored and saved as soon as the indicator is shown, so later starts find it.
        prefs.set_int(prefs_keys::indication_, 1);
        prefs.save();
    }
    object().set_active(false);
}

namespace {

const host::Reflect<RouteGuideTrigger> reflect_initial_trigger =
    host::Reflect<RouteGuideTrigger>("InitialTrigger")
        .field("Indicator", &RouteGuideTrigger::Indicator)
        .required()
        .op("Enable_Indi", &RouteGuideTrigger::Enable_Indi);

}  // namespace
