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
constexpr float kColumnSpread = 220;     // a split column's halves from the middle

bool placed_by_scene(const host::GameObject& object) {
    const Vec2 p{object.transform().local_position()};
    return object.get<host::UiRect>() != nullptr || p.x != 0 || p.y != 0;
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

std::vector<Vec2> Layout::stack(host::GameObject& parent, int depth) const {
    // The children the scene leaves at the centre, in order: short tiles side by side in rows,
    // the rest in a column, and the column split in two when it would run off the screen.
    struct Item {
        Vec2 size;
        bool tile;
        bool button;
    };
    std::vector<Item> items;
    WidgetKind parent_kind;
    const bool on_widget = widget_kind(parent, parent_kind);
    for (const auto& child : parent.children()) {
        WidgetKind kind = WidgetKind::text;
        if (!child->active_self() || on_widget || placed_by_scene(*child) ||
            !widget_kind(*child, kind) || kind == WidgetKind::title) {
            continue;
        }
        const Vec2 size = default_size(*child, kind);
        const bool button = kind == WidgetKind::button;
        items.push_back({size, button && size.x == size.y, button});
    }
    // Rows: a run of tiles shares one.
    struct Row {
        float height = 0;
        float width = 0;
        std::vector<std::size_t> members;
    };
    std::vector<Row> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (rows.empty() || !items[i].tile || !items[rows.back().members.back()].tile)
            rows.emplace_back();
        Row& row = rows.back();
        row.members.push_back(i);
        row.height = std::max(row.height, items[i].size.y);
        row.width += items[i].size.x + (row.members.size() > 1 ? kStackGap : 0);
    }
    const float top = depth == 0 ? kColumnTop : kNestedColumnTop;
    float total = 0;
    for (const Row& row : rows) total += row.height + kStackGap;
    const bool split = depth == 0 && total > top + kLayoutHeight / 2 - 40;
    std::vector<Vec2> at(items.size());
    auto place_row = [&](const Row& row, float x, float y) {
        float left = x - row.width / 2;
        for (std::size_t i : row.members) {
            at[i] = {left + items[i].size.x / 2, y - row.height / 2};
            left += items[i].size.x + kStackGap;
        }
    };
    float y = top;
    std::vector<const Row*> buttons;
    for (const Row& row : rows) {
        // Split in two, captions still run across the middle above the buttons.
        const bool is_button_row = items[row.members.front()].button;
        if (split && is_button_row) {
            buttons.push_back(&row);
            continue;
        }
        place_row(row, 0, y);
        y -= row.height + kStackGap;
    }
    const std::size_t half = (buttons.size() + 1) / 2;
    for (int column = 0; column < 2 && !buttons.empty(); ++column) {
        float cy = y;
        for (std::size_t r = column * half; r < std::min(buttons.size(), (column + 1) * half);
             ++r) {
            place_row(*buttons[r], (column == 0 ? -1.f : 1.f) * kColumnSpread, cy);
            cy -= buttons[r]->height + kStackGap;
        }
    }
    return at;
}

namespace {

// Buttons the scene sets in a row (one height, evenly apart) stay centred as a row when some
// of them are hidden: the failure view's two under a screen laid out for three. The x each
// shown one moves to, by child.
std::vector<std::pair<const host::GameObject*, float>> recentred_rows(
    const host::GameObject& parent) {
    std::vector<std::pair<const host::GameObject*, float>> out;
    std::vector<const host::GameObject*> row;
    std::vector<bool> done(parent.children().size(), false);
    for (std::size_t i = 0; i < parent.children().size(); ++i) {
        const host::GameObject& first = *parent.children()[i];
        if (done[i] || !first.get<host::Button>() || first.get<host::UiRect>() == nullptr ||
            first.get<host::UiRect>()->anchored_position != Vec2{0})
            continue;
        const float y = first.transform().local_position().y;
        row.clear();
        for (std::size_t j = i; j < parent.children().size(); ++j) {
            const host::GameObject& o = *parent.children()[j];
            if (!o.get<host::Button>() || o.transform().local_position().y != y) continue;
            done[j] = true;
            row.push_back(&o);
        }
        std::size_t shown = 0;
        for (const host::GameObject* o : row) shown += o->active_self();
        if (row.size() < 2 || shown == row.size() || shown == 0) continue;
        std::sort(row.begin(), row.end(), [](const auto* a, const auto* b) {
            return a->transform().local_position().x < b->transform().local_position().x;
        });
        const float left = row.front()->transform().local_position().x;
        const float right = row.back()->transform().local_position().x;
        const float step = (right - left) / static_cast<float>(row.size() - 1);
        const float centre = (left + right) / 2;
        float at = centre - step * static_cast<float>(shown - 1) / 2;
        for (const host::GameObject* o : row) {
            if (!o->active_self()) continue;
            out.emplace_back(o, at);
            at += step;
        }
    }
    return out;
}

}  // namespace

void Layout::place_children(host::GameObject& parent, Vec2 origin, int depth,
                            std::vector<PlacedWidget>& out) const {
    const std::vector<Vec2> stacked = stack(parent, depth);
    const auto moved = recentred_rows(parent);
    std::size_t next = 0;
    for (const auto& child_ptr : parent.children()) {
        host::GameObject& child = *child_ptr;
        if (!child.active_self()) continue;
        WidgetKind kind = WidgetKind::text;
        const bool is_widget = widget_kind(child, kind);
        Vec2 size = is_widget ? default_size(child, kind) : Vec2{0};
        if (const auto* rect = child.get<host::UiRect>()) size = rect->size;

        Vec2 at = origin + Vec2{child.transform().local_position()};
        if (const auto* rect = child.get<host::UiRect>()) at += rect->anchored_position;
        for (const auto& [object, x] : moved) {
            if (object == &child) at.x = origin.x + x;
        }
        WidgetKind parent_kind;
        if (!placed_by_scene(child) && widget_kind(parent, parent_kind)) {
            // A badge on a widget (a level tile's lock) sits on its middle.
            if (kind == WidgetKind::image) {
                const Vec2 parent_size = parent.get<host::UiRect>()
                                             ? parent.get<host::UiRect>()->size
                                             : default_size(parent, parent_kind);
                const float side = std::min(parent_size.x, parent_size.y);
                const auto* own = parent.get<host::Image>();
                if (own && own->sprite) {
                    // The widget shows a picture of its own (a weapon): the badge keeps to its
                    // top right corner, clear of it.
                    size = Vec2{side * 0.3f};
                    at = origin + parent_size / 2.f - size * 0.75f;
                } else {
                    size = Vec2{side * 0.45f};
                }
            }
        } else if (!placed_by_scene(child) && is_widget) {
            if (kind == WidgetKind::title) {
                at = origin + Vec2{0, depth == 0 ? kTitleY : kNestedColumnTop + 60};
            } else if (next < stacked.size()) {
                at = origin + stacked[next++];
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
