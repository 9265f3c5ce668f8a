#pragma once
// What the person's aiming does to the view this frame, set by the controls before each frame
// and read by the 3D view (the zoom) and the HUD (the scope, the crosshair, the breath): the
// window's own state, never the game's.

#include "host/core/math.h"

namespace host {
class GameObject;
}

namespace window {

struct AimView {
    float zoom = 1;              // magnification of the 3D view, 1 = the camera's own
    bool zoomed = false;         // the zoom button is held with a weapon that zooms
    int step = 0;                // the zoom step shown, 0 up
    bool breath_held = false;    // steadied for now
    float breath = 1;            // share of the breath left, 0..1
    bool breath_button = false;  // the on-screen hold-breath button is held
};

// The one for the window; the autopilot's window leaves it at rest.
AimView& aim_view();

// A kill replay under way: the 3D view looks from `eye` and shows `animal` at its recorded
// place instead of where it lies now. Set by the HUD from its own record of the play; the
// game's objects are never moved.
struct ReplayView {
    bool active = false;
    host::Vec3 eye{0};
    host::Quat eye_rotation{1, 0, 0, 0};
    const host::GameObject* animal = nullptr;
    host::Vec3 animal_position{0};
    host::Quat animal_rotation{1, 0, 0, 0};
    bool alive = false;  // the replay is before the killing shot
};
ReplayView& replay_view();

}  // namespace window
