/*
 * Finds a button by the operation it is wired to, not by its name or place, and clicks it. The
 * search goes depth first through one given object or the scene's roots in order, and the first
 * usable match wins.
 */
#include "app/ui_buttons.h"

#include "host/object.h"
#include "host/reflect.h"
#include "host/scene.h"
#include "host/ui.h"

namespace app {
namespace {

bool any_calls(const std::vector<host::Binding>& bindings, std::string_view op) {
    for (const host::Binding& b : bindings) {
        // A binding without an operation or a target does not count.
        if (b.op && b.op->name == op && b.target) return true;
    }
    return false;
}

host::Button* search(const host::GameObject& object, std::string_view op) {
    // An inactive object rules out its whole subtree, so nothing below it is visited.
    if (!object.active_in_hierarchy()) return nullptr;
    // An object's own buttons are tried before those of its children.
    for (host::Button* button : object.get_all<host::Button>()) {
        if (button->accepts_input() && calls(*button, op)) return button;
    }
    for (const auto& child : object.children()) {
        if (host::Button* found = search(*child, op)) return found;
    }
    return nullptr;
}

}  // namespace

bool calls(const host::Button& button, std::string_view op) {
    // Press, release and click bindings all count, whichever one carries the operation.
    return any_calls(button.on_press, op) || any_calls(button.on_release, op) ||
           any_calls(button.on_click, op);
}

host::Button* usable_button(const host::Scene& scene, std::string_view op,
                            const host::GameObject* root) {
    if (root) return search(*root, op);
    for (const auto& r : scene.roots()) {
        if (host::Button* found = search(*r, op)) return found;
    }
    return nullptr;
}

bool click(const host::Scene& scene, std::string_view op, const host::GameObject* root) {
    host::Button* button = usable_button(scene, op, root);
    // False both when no button matches and when the click itself returns false.
    return button && button->click();
}

}  // namespace app
