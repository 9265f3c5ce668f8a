#include "window/screens/layout.h"

#include <algorithm>

#include "host/core/object.h"
#include "host/ui/ui.h"

namespace window {
namespace {

using host::Vec2;

// Layout units of a widget the scene gives no rectangle.
Vec2 default_size(const host::GameObject& object, WidgetKind kind) {
    switch (kind) {
        case WidgetKind::title:
            return {1100, 110};
        case WidgetKind::button: {
            // A short label (a level number) makes a square tile, a word a wide button.
            const auto* text = object.get<host::Text>();
            if (text && text->text.size() <= 3) return {120, 120};
            return {400, 84};
        }
        case WidgetKind::image:
            return {110, 110};
        case WidgetKind::slider:
            return {420, 28};
        case WidgetKind::panel:
            return {700, 460};
        case WidgetKind::text:
            break;
    }
    return {1000, 50};
}

constexpr float kStackGap = 18;          // layout units between stacked widgets
constexpr float kTitleY = 250;           // a stacked title's centre above the middle
constexpr float kColumnTop = 120;        // the top of a canvas's stacked column
constexpr float kNestedColumnTop = 150;  // the same inside a dialogue

bool placed_by_scene(const host::GameObject& object) {
    const Vec2 p{object.transform().local_position()};
    return object.get<host::UiRect>() != nullptr || p.x != 0 || p.y != 0;
}

bool has_widgets(const host::GameObject& object) {
    WidgetKind kind;
    if (widget_kind(object, kind)) return true;
    for (const auto& child : object.children()) {
        if (child->active_self() && has_widgets(*child)) return true;
    }
    return false;
}

}  // namespace

bool widget_kind(const host::GameObject& object, WidgetKind& kind) {
    if (object.get<host::Button>()) {
        kind = WidgetKind::button;
    } else if (object.get<host::Slider>()) {
        kind = WidgetKind::slider;
    } else if (object.get<host::Image>()) {
        kind = WidgetKind::image;
    } else if (object.get<host::Text>()) {
        kind =
            object.name().find("Title") != std::string::npos ? WidgetKind::title : WidgetKind::text;
    } else if (object.get<host::UiRect>()) {
        kind = WidgetKind::panel;
    } else {
        return false;
    }
    return true;
}

Layout::Layout(float width, float height)
    : width_(width),
      height_(height),
      scale_(std::min(width / kLayoutWidth, height / kLayoutHeight)),
      offset_{(width - kLayoutWidth * scale_) / 2, (height - kLayoutHeight * scale_) / 2} {}

Vec2 Layout::to_pixels(Vec2 layout) const {
    return offset_ +
           Vec2{(layout.x + kLayoutWidth / 2) * scale_, (kLayoutHeight / 2 - layout.y) * scale_};
}

std::vector<PlacedWidget> Layout::place(host::GameObject& root) const {
    std::vector<PlacedWidget> out;
    const Vec2 origin{root.transform().local_position()};
    // A screen root is its canvas; its own position does not move the screen.
    place_children(root, root.get<host::Canvas>() ? Vec2{0} : origin, 0, out);
    return out;
}

void Layout::place_children(host::GameObject& parent, Vec2 origin, int depth,
                            std::vector<PlacedWidget>& out) const {
    // The column of children the scene leaves at the centre, title first.
    float column_y = depth == 0 ? kColumnTop : kNestedColumnTop;
    for (const auto& child_ptr : parent.children()) {
        host::GameObject& child = *child_ptr;
        if (!child.active_self()) continue;
        WidgetKind kind = WidgetKind::text;
        const bool is_widget = widget_kind(child, kind);
        Vec2 size = is_widget ? default_size(child, kind) : Vec2{0};
        if (const auto* rect = child.get<host::UiRect>()) size = rect->size;

        Vec2 at = origin + Vec2{child.transform().local_position()};
        if (const auto* rect = child.get<host::UiRect>()) at += rect->anchored_position;
        WidgetKind parent_kind;
        if (!placed_by_scene(child) && widget_kind(parent, parent_kind)) {
            // A badge on a widget (a level tile's lock) sits on its middle.
            if (kind == WidgetKind::image) {
                const Vec2 parent_size = parent.get<host::UiRect>()
                                             ? parent.get<host::UiRect>()->size
                                             : default_size(parent, parent_kind);
                size = Vec2{std::min(parent_size.x, parent_size.y) * 0.45f};
            }
        } else if (!placed_by_scene(child) && (is_widget || has_widgets(child))) {
            if (kind == WidgetKind::title && is_widget) {
                at = origin + Vec2{0, depth == 0 ? kTitleY : kNestedColumnTop + 60};
            } else if (is_widget) {
                at = origin + Vec2{0, column_y - size.y / 2};
                column_y -= size.y + kStackGap;
            }
        }
        if (is_widget) {
            PlacedWidget w;
            w.object = &child;
            w.kind = kind;
            const Vec2 a = to_pixels(at - size / 2.f), b = to_pixels(at + size / 2.f);
            w.rect = {{std::min(a.x, b.x), std::min(a.y, b.y)},
                      {std::max(a.x, b.x), std::max(a.y, b.y)}};
            w.depth = depth;
            out.push_back(w);
        }
        place_children(child, at, depth + 1, out);
    }
}

}  // namespace window
