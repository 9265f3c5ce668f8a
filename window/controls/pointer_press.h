#pragma once
// A pointer (the mouse, or one finger) working the screen's controls as a finger on a phone
// does: a button reacts on press and on release exactly as the game's buttons do, and a press
// whose pointer leaves the button before it is lifted does not click (its release bindings
// still run: a held fire button lets go). An on-screen joystick follows the pointer from where
// it went down until it is lifted, and springs back then.
//
// What lies under the pointer is the window's business (it draws the controls): it says so with
// a Target for each pointer event.

#include "host/core/math.h"
#include "host/core/ref.h"

namespace host {
class Component;
}

namespace frontend {

struct Target {
    host::Component* control = nullptr;  // a host::Button or host::Joystick; null: nothing
    host::Vec2 centre{0};                // a joystick's centre on the screen, pixels
    float reach = 1;                     // pixels from the centre to full deflection, > 0
};

class PointerPress {
public:
    void down(const Target& under, host::Vec2 at);
    void move(const Target& under, host::Vec2 at);
    void up(const Target& under);
    // The control it holds now; null when none.
    host::Component* holding() const { return held_.get(); }

private:
    host::Ref<host::Component> held_;
    host::Vec2 centre_{0};
    float reach_ = 1;
};

}  // namespace frontend
