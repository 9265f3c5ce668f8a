#pragma once
// Desktop and pad input mapped onto the game's own controls, never around them. The game reads
// the named buttons ("Forward", ...) and axes ("Joystick Look X", "Xbox Dpad X", ...), the
// on-screen joysticks ("Horizontal", "H1", ...) and the calls its on-screen buttons make; this
// feeds exactly those:
// - moving keys set the named move buttons on foot, and hold the pedal and steering buttons at
//   the wheel;
// - fire, zoom, sprint, pick up are held on the on-screen buttons that do them, for as long as
//   the key or mouse button is; next weapon, jump, view, jeep, camera and pause are one press of
//   their on-screen button (down this frame, up the next, as a quick thumb);
// - the mouse looks through the look pad ("H1"/"V1", as a thumb dragging it) or, where the
//   screen shows none, through the look stick axes; the pad's right stick feeds the look stick
//   axes, its left stick the move joystick, its D-pad the D-pad axes; at the wheel its stick
//   steers and its triggers are the pedals, through the game's driving operations.
// An action the screen does not offer now (no such button) does nothing; one held while its
// button appears is pressed then.
//
// Events are handled between frames; before_frame() feeds them to the world, so the frame that
// follows sees them (no frame of delay).

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "host/core/ref.h"
#include "window/controls/bindings.h"
#include "window/controls/control_events.h"
#include "window/settings/settings.h"

namespace host {
class Button;
class World;
}  // namespace host

namespace frontend {

inline constexpr float kLookPerPixel = 0.035f;  // look input per pixel of mouse motion at 1x
// (not capped: a frame given more than the game takes passes the rest to the next ones)

class Controls {
public:
    explicit Controls(Settings settings = {}) : settings_(settings) {}
    void set_settings(const Settings& settings) { settings_ = settings; }

    void handle(const ControlEvent& event);
    void before_frame(host::World& world);

    // Whether the mouse is the look (pointer hidden and held in the window): in play, not paused
    // and with no overlay, unless the on-screen controls are worked with the mouse. Valid from
    // the last before_frame().
    bool pointer_captured() const { return captured_; }
    // An overlay of the front end (help, settings) covers the screen; set by the window.
    void set_overlay(bool shown) { overlay_ = shown; }
    bool help_shown() const { return help_; }
    // The on-screen controls are worked with the mouse or fingers instead of mouse look.
    bool touch_style() const { return touch_style_; }
    void set_touch_style(bool on) { touch_style_ = on; }
    // Pads plugged in now.
    const std::set<int>& pads() const { return pads_; }

private:
    struct Pad {
        float axes[6] = {0, 0, 0, 0, 0, 0};
        std::set<PadButton> held;
        bool fire = false, zoom = false;  // the triggers past their point
    };
    void hold(Action action, bool on, int source);
    void feed_holds(host::World& world, bool driving);
    void feed_taps(host::World& world);
    void feed_look(host::World& world);
    void feed_pad_axes(host::World& world, bool driving);
    // The zoom, its step, the breath and the sway of the weapon in hand (window::aim_view()).
    void aim(host::World& world, bool driving);
    host::Vec2 sway_look(host::World& world);
    bool compute_captured(const host::World& world) const;

    Settings settings_;
    // Held actions by what holds them (a key, a mouse button, a pad button): one release of two
    // keys with the same action does not let the other go.
    std::map<std::pair<Action, int>, bool> holds_;
    std::set<std::pair<Action, int>> unfed_;             // held since the last frame's feed
    std::vector<std::pair<Action, int>> late_releases_;  // let go before any frame saw them
    host::Vec2 look_rest_{0};  // look input owed from earlier frames (a flick past full)
    bool zoomed_ = false;      // the last frame looked through a zoom that has steps
    int zoom_step_ = 0;
    int zoom_steps_ = 0;
    const void* zoom_weapon_ = nullptr;  // the weapon the step belongs to
    float breath_ = 1;                   // share left, 0..1
    bool gasping_ = false;               // ran out: no holding until half of it is back
    host::Vec2 sway_at_{0};              // degrees the sway has turned the view so far
    std::map<Action, host::Ref<host::Button>> pressed_;  // held actions' buttons
    std::vector<Action> taps_;                           // to press before the next frame
    std::vector<host::Ref<host::Button>> tapped_;        // pressed last frame, to let go
    std::map<int, Pad> pad_state_;
    std::set<int> pads_;
    host::Vec2 mouse_{0};  // pixels moved since the last frame
    bool pause_on_focus_ = false;
    bool captured_ = false;
    bool overlay_ = false;
    bool help_ = false;
    bool touch_style_ = false;
    float last_steer_ = 0, last_throttle_ = 0, last_reverse_ = 0;
};

}  // namespace frontend
