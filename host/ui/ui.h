#pragma once
// UI widgets. Nothing is drawn here; each widget keeps the state a screen
// would show, for the game, scripts, the autopilot and a window to read.

#include <string>
#include <vector>

#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/reflect.h"

namespace host {

class Text : public Component {
public:
    std::string text;         // what the widget shows
    Color color{1, 1, 1, 1};  // alpha above 1 shows as fully opaque
};

// Keeps its value within [min, max] on every change, a change of the range
// included.
class Slider : public Component {
public:
    float value() const { return value_; }
    void set_value(float value);
    float min() const { return min_; }
    float max() const { return max_; }
    void set_min(float min);
    void set_max(float max);

private:
    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
};

class Image : public Component {
public:
    Sprite sprite;
};

// A button runs its bindings when pressed: on_press at the press, on_release
// and then on_click at the release. A press whose pointer leaves the button
// before it is lifted ends with cancel(): on_release runs (a held fire button
// must let go) but on_click does not. A button that is not interactable, is
// disabled or sits on an inactive object ignores all three.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> on_press;
    std::vector<Binding> on_release;
    std::vector<Binding> on_click;

    // True when the button took the press.
    bool press();
    bool release();
    bool cancel();
    // A press and a release.
    bool click();
    bool accepts_input() const { return interactable && active_and_enabled(); }
};

// A rectangle of the UI layout.
class UiRect : public Component {
public:
    Vec2 size{100, 100};           // width, height in layout units
    Vec2 anchored_position{0, 0};  // relative to its anchor, layout units
};

class Canvas : public Component {};

}  // namespace host
