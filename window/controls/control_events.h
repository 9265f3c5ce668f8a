#pragma once
// The input a window receives, in the front end's own plain terms: keys, the mouse, pads and
// fingers. The window turns its system's events into these; everything below works on them, so
// the mapping onto the game is tested without a window.

#include <cstdint>
#include <variant>

#include "host/core/math.h"

namespace frontend {

// The keys the game has a use for; every other key arrives as `other` and is ignored.
enum class Key : std::uint8_t {
    w,
    a,
    s,
    d,
    up,
    down,
    left,
    right,
    q,
    e,
    f,
    v,
    c,
    t,
    space,
    shift,
    escape,
    f1,
    other,
};

enum class MouseButton : std::uint8_t { left, right, middle, other };

// A game controller's buttons and axes, by position (the layout of the common pads).
enum class PadButton : std::uint8_t {
    south,
    east,
    west,
    north,  // A, B, X, Y
    back,
    start,
    left_shoulder,
    right_shoulder,
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
    other,
};
enum class PadAxis : std::uint8_t { left_x, left_y, right_x, right_y, left_trigger, right_trigger };

struct KeyEvent {
    Key key;
    bool down;
    bool repeat = false;  // the system's auto-repeat of a held key
};
// Relative motion in pixels (x right, y down), as a captured pointer reports it.
struct MouseMotion {
    float dx, dy;
};
struct MouseButtonEvent {
    MouseButton button;
    bool down;
};
struct MouseWheel {
    float dy;  // notches, up positive
};
struct PadButtonEvent {
    int pad;
    PadButton button;
    bool down;
};
// Sticks -1..1 (y down positive, as pads report it), triggers 0..1.
struct PadAxisEvent {
    int pad;
    PadAxis axis;
    float value;
};
struct PadAdded {
    int pad;
};
struct PadRemoved {
    int pad;
};
struct FocusLost {};

using ControlEvent = std::variant<KeyEvent, MouseMotion, MouseButtonEvent, MouseWheel,
                                  PadButtonEvent, PadAxisEvent, PadAdded, PadRemoved, FocusLost>;

}  // namespace frontend
