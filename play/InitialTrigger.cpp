/*
 * A saved flag and the saved level decide whether a guide object is shown. Start deactivates the
 * trigger if the flag is already 1; otherwise an entry by a matching body runs Enable_Indi, which
 * shows or hides the guide.
 */
#include "play/InitialTrigger.h"

#include "game/prefs_keys.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/physics/collider.h"
#include "host/store/prefs.h"

void InitialTrigger::on_start() {
    if (host::prefs().get_int(prefs_keys::indication_) == 1) object().set_active(false);
}

void InitialTrigger::on_trigger_enter(host::Collider& other) {
    const host::GameObject& o = other.object();
    if (o.name() == "FPS Player" || o.tag() == "Vehicle" ||
        o.name() == "ThirdPersonController (Player)") {
        Enable_Indi();
    }
}

void InitialTrigger::Enable_Indi() {
    host::Prefs& prefs = host::prefs();
    // On level 4, say, the guide is hidden and the flag stays unset, so level 5 can still show it.
    if (prefs.get_int(prefs_keys::indication_) == 1 ||
        prefs.get_int(prefs_keys::Level) != kGuideLevel) {
        if (Indicator) Indicator->set_active(false);
    } else {
        if (Indicator) Indicator->set_active(true);
        prefs.set_int(prefs_keys::indication_, 1);
        prefs.save();
    }
    object().set_active(false);
}

namespace {

const host::Reflect<InitialTrigger> reflect_initial_trigger =
    host::Reflect<InitialTrigger>("InitialTrigger")
        .field("Indicator", &InitialTrigger::Indicator)
        .required()
        .op("Enable_Indi", &InitialTrigger::Enable_Indi);

}  // namespace
