/*
 * Looks through the scene depth first, parents before their children, for a button whose bindings
 * carry the wanted operation; nothing is kept between calls.
 */
#include "window/controls/game_buttons.h"

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/ui/ui.h"

namespace frontend {
namespace {

// A steer of 0 accepts whatever argument the binding has. Otherwise it must hold a float exactly
// equal: asked for -1, a binding with 1 is passed over.
bool calls(const std::vector<host::Binding>& bindings, std::string_view op, float steer) {
    for (const host::Binding& b : bindings) {
        if (!b.op || b.op->name != op || !b.target) continue;
        if (steer == 0) return true;
        if (const float* f = std::get_if<float>(&b.arg); f && *f == steer) return true;
    }
    return false;
}

host::Button* search(const host::GameObject& object, std::string_view op, float steer) {
    // Leaving here skips the children too.
    if (!object.active_in_hierarchy()) return nullptr;
    // Each frame asks: the components are walked in place, with no list made of them.
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<host::Button*>(c.get());
        if (!b || !b->accepts_input()) continue;
        // A steered search looks at press bindings alone.
        if (calls(b->on_press, op, steer) ||
            (steer == 0 && (calls(b->on_release, op, 0) || calls(b->on_click, op, 0))))
            return b;
    }
    for (const auto& child : object.children()) {
        if (host::Button* found = search(*child, op, steer)) return found;
    }
    return nullptr;
}

}  // namespace

host::Button* usable_button(const host::Scene& scene, std::string_view op, float steer) {
    // An empty name could otherwise match an operation with an empty name.
    if (op.empty()) return nullptr;
    for (const auto& root : scene.roots()) {
        if (host::Button* found = search(*root, op, steer)) return found;
    }
    return nullptr;
}

}  // namespace frontend
