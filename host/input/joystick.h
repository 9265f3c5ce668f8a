#pragma once
// An on-screen joystick: a stick whose two axes it publishes by name in the
// world's table of virtual axes, where readers find them without holding a
// reference (`Joystick::axis("Horizontal")`). A scene has a move stick
// ("Horizontal", "Vertical") and a look pad ("H1", "V1").
//
// Each axis has a raw value, the deflection as fed, and a smoothed value that
// follows it at `smoothing` units per second of unscaled time, so the stick
// still answers while the game is paused. Values are taken once per frame,
// on the first read or in the frame's simulation, whichever comes first.
//
// Feeding: set() (the window's touch handler, tests), the operations (UI
// bindings, scripts' `call`), or the host input axis of the same name
// (scripts' `axis Horizontal 0.5`, the autopilot): whichever changed last wins.
// An axis reads 0 while its joystick is disabled or inactive, or when no
// joystick defines the name.

#include <string>
#include <string_view>

#include "host/core/component.h"
#include "host/core/math.h"

namespace host {

class Joystick : public Component {
public:
    std::string horizontal_axis = "Horizontal";  // name of the x axis in the table
    std::string vertical_axis = "Vertical";      // name of the y axis in the table
    float smoothing = 3;                         // units per second, > 0

    // Deflection in [-1, 1] on each axis (clamped).
    void set(Vec2 deflection);
    void set_horizontal(float x) { set({x, deflection_.y}); }
    void set_vertical(float y) { set({deflection_.x, y}); }
    void release() { set(Vec2(0)); }
    Vec2 deflection() const { return deflection_; }
    Vec2 smoothed() const { return smoothed_; }

    // Readers of the current world's table.
    static float axis(std::string_view name);
    static float axis_raw(std::string_view name);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    friend class Joysticks;
    void take_input();
    void advance(float unscaled_delta);

    Vec2 deflection_{0};
    Vec2 smoothed_{0};
    Vec2 last_input_{0};
};

}  // namespace host
