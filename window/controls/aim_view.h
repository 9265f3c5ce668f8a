#pragma once
// What the person's aiming does to the view this frame, set by the controls before each frame
// and read by the 3D view (the zoom) and the HUD (the scope, the crosshair, the breath): the
// window's own state, never the game's.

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

}  // namespace window
