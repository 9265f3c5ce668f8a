/*
 * Keeps one control per pointer from press to lift, and passes it the presses, deflections and
 * releases that follow.
 */
#include "window/controls/pointer_press.h"

#include <algorithm>

#include "host/input/joystick.h"
#include "host/ui/ui.h"

namespace frontend {
namespace {

host::Vec2 deflection(host::Vec2 at, host::Vec2 centre, float reach) {
    // Screen y grows downwards; a stick pushed up reads +1.
    host::Vec2 d = (at - centre) / std::max(reach, 1e-3f);
    d.y = -d.y;
    const float length = glm::length(d);
    // Example: 30 pixels right and 40 down with a reach of 25 gives (1.2, -1.6), length 2, cut to
    // (0.6, -0.8).
    return length > 1 ? d / length : d;
}

}  // namespace

void PointerPress::down(const Target& under, host::Vec2 at) {
    // A second press while something is held is ignored, so the first control still gets its
    // release.
    if (held_ || !under.control) return;
    if (auto* button = dynamic_cast<host::Button*>(under.control)) {
        if (button->press()) held_ = button;
    } else if (auto* stick = dynamic_cast<host::Joystick*>(under.control)) {
        if (!stick->active_and_enabled()) return;
        held_ = stick;
        centre_ = under.centre;
        reach_ = under.reach;
        stick->set(deflection(at, centre_, reach_));
    }
}

void PointerPress::move(const Target& under, host::Vec2 at) {
    (void)under;  // a button decides at the release; a stick follows wherever the pointer goes
    if (auto* stick = dynamic_cast<host::Joystick*>(held_.get()))
        stick->set(deflection(at, centre_, reach_));
}

void PointerPress::up(const Target& under) {
    host::Component* held = held_.get();
    // Cleared before the button's bindings run, so they find nothing held.
    held_.reset();
    if (auto* button = dynamic_cast<host::Button*>(held)) {
        if (under.control == held)
            button->release();
        else
            button->cancel();
    } else if (auto* stick = dynamic_cast<host::Joystick*>(held)) {
        stick->release();
    }
}

}  // namespace frontend
