#include "window/controls/screen/hit_test.h"

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/input/joystick.h"
#include "host/ui/ui.h"
#include "window/screens/layout.h"
#include "window/screens/screens.h"

namespace frontend {

Target hit_test(host::World& world, float width, float height, host::Vec2 pointer) {
    const window::Layout layout(width, height);
    Target found;
    // Screens and widgets are drawn in scene order, later on top: the last hit wins.
    for (const auto& root : world.scene().roots()) {
        if (!root->active_self()) continue;
        for (const window::PlacedWidget& w : layout.place(*root)) {
            if (!w.rect.contains(pointer)) continue;
            bool in_world = false;  // world canvases (health bars) take no input
            for (const host::GameObject* p = w.object->parent(); p && p != root.get();
                 p = p->parent()) {
                if (p->get<host::Canvas>()) in_world = true;
            }
            if (in_world) continue;
            if (!window::touch_controls_shown() && window::is_touch_control(*w.object)) continue;
            // A panel drawn over a control (a dialogue's backdrop) keeps the pointer off it.
            if (w.kind == window::WidgetKind::panel) {
                found = Target{};
                continue;
            }
            if (auto* stick = w.object->get<host::Joystick>(); stick && stick->active_and_enabled())
                found = Target{stick, w.rect.centre(), w.rect.size().x * 0.5f};
            else if (auto* button = w.object->get<host::Button>();
                     button && button->accepts_input())
                found = Target{button, w.rect.centre(), 1};
        }
    }
    return found;
}

}  // namespace frontend
