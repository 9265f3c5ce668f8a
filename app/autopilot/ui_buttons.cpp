/*
 * Finds buttons by the operations bound to them and clicks them, optionally at a limited pace. The
 * public lookups wrap a test on a button's bindings in a predicate and pass it to one shared walk
 * of the object tree. ClickPacer adds a frame check in front of the same click.
 */
#include "app/autopilot/ui_buttons.h"

#include <functional>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/ui/ui.h"

namespace app {
namespace {

// Whether a binding calls `op` on a target, with `arg` when one is given.
bool any_calls(const std::vector<host::Binding>& bindings, std::string_view op,
               const host::Arg* arg = nullptr) {
    for (const host::Binding& b : bindings) {
        // A binding without a target does not count, even when its operation matches.
        if (b.op && b.op->name == op && b.target && (!arg || b.arg == *arg)) return true;
    }
    return false;
}

using Wanted = std::function<bool(const host::Button&)>;

host::Button* search(const host::GameObject& object, const Wanted& wanted) {
    // An inactive object hides its whole subtree from the search. Otherwise its own buttons come
    // before those of its children, depth first.
    if (!object.active_in_hierarchy()) return nullptr;
    for (host::Button* button : object.get_all<host::Button>()) {
        if (button->accepts_input() && wanted(*button)) return button;
    }
    for (const auto& child : object.children()) {
        if (host::Button* found = search(*child, wanted)) return found;
    }
    return nullptr;
}

host::Button* search_scene(const host::Scene& scene, const host::GameObject* root,
                           const Wanted& wanted) {
    if (root) return search(*root, wanted);
    for (const auto& r : scene.roots()) {
        if (host::Button* found = search(*r, wanted)) return found;
    }
    return nullptr;
}

}  // namespace

bool calls(const host::Button& button, std::string_view op) {
    return any_calls(button.on_press, op) || any_calls(button.on_release, op) ||
           any_calls(button.on_click, op);
}

host::Button* usable_button(const host::Scene& scene, std::string_view op,
                            const host::GameObject* root) {
    return search_scene(scene, root, [op](const host::Button& b) { return calls(b, op); });
}

host::Button* usable_button(const host::Scene& scene, std::string_view op, const host::Arg& arg) {
    return search_scene(scene, nullptr,
                        [&](const host::Button& b) { return any_calls(b.on_press, op, &arg); });
}

bool click(const host::Scene& scene, std::string_view op, const host::GameObject* root) {
    host::Button* button = usable_button(scene, op, root);
    return button && button->click();
}

bool ClickPacer::clicked(std::uint64_t frame, bool done) {
    // With a gap of 20, a click at frame 100 blocks further ones until frame 120. A failed attempt
    // starts no wait, so it can be repeated on the next frame.
    if (done) next_ = frame + gap_;
    return done;
}

bool ClickPacer::click(std::uint64_t frame, const host::Scene& scene, std::string_view op,
                       const host::GameObject* root) {
    // The frame test comes first, so no search or click happens during the gap.
    return frame >= next_ && clicked(frame, app::click(scene, op, root));
}

bool ClickPacer::click(std::uint64_t frame, host::Button& button) {
    return frame >= next_ && clicked(frame, button.click());
}

}  // namespace app
