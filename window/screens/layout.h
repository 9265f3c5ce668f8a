#pragma once
// Where each widget of a screen canvas sits, in pixels of a window of any size. Canvases are laid
// out for a reference screen of 1280x720 layout units (origin at the centre, y up, the way the
// scene files give positions) and scaled to fit the window, keeping the aspect.
//
// A widget's place is its transform's position summed over its UI parents, or its rectangle's
// anchored position when it has one. Widgets the scene leaves at the centre with nothing to say
// where they go are stacked: a title near the top, the rest in a column below it, so a menu of
// plain buttons reads as a menu. No GL here.

#include <vector>

#include "host/core/math.h"

namespace host {
class GameObject;
}

namespace window {

constexpr float kLayoutWidth = 1280;
constexpr float kLayoutHeight = 720;

struct Rect {
    host::Vec2 min{0};  // pixels, top left
    host::Vec2 max{0};  // pixels, bottom right
    host::Vec2 centre() const { return (min + max) * 0.5f; }
    host::Vec2 size() const { return max - min; }
    bool contains(host::Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
};

enum class WidgetKind { text, title, button, image, slider, panel };

struct PlacedWidget {
    host::GameObject* object = nullptr;
    WidgetKind kind = WidgetKind::text;
    Rect rect;
    int depth = 0;  // UI parents between the widget and its canvas
};

class Layout {
public:
    Layout(float width, float height);
    float scale() const { return scale_; }
    // Layout units (centre origin, y up) to pixels.
    host::Vec2 to_pixels(host::Vec2 layout) const;

    // The active widgets under a screen root, in drawing order (scene order: later on top).
    std::vector<PlacedWidget> place(host::GameObject& root) const;

private:
    void place_children(host::GameObject& parent, host::Vec2 origin, int depth,
                        std::vector<PlacedWidget>& out) const;
    // Where the children the scene leaves unplaced go, relative to the parent, in order.
    std::vector<host::Vec2> stack(host::GameObject& parent, int depth) const;
    float width_, height_, scale_;
    host::Vec2 offset_;  // pixels of the layout's top left corner
};

// What kind of widget an object is, from its components; false when it is none.
bool widget_kind(const host::GameObject& object, WidgetKind& kind);

}  // namespace window
