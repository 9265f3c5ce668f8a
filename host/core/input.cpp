/*
 * Keeps what is fed apart from what the game reads: set_button stores only the fed state, and
 * begin_frame turns it into held, down and up. An axis has no such step, so its value reads back
 * as soon as it is set.
 */
#include "host/core/input.h"

#include "host/core/feed.h"
#include "host/core/log.h"

namespace host {

// Defining a name again leaves its current state alone.
void Input::define_button(std::string name) { buttons_.try_emplace(std::move(name)); }
void Input::define_axis(std::string name) { axes_.try_emplace(std::move(name), 0.f); }
bool Input::has_button(std::string_view name) const {
    return buttons_.find(name) != buttons_.end();
}
bool Input::has_axis(std::string_view name) const { return axes_.find(name) != axes_.end(); }

void Input::set_button(std::string_view name, bool held) {
    FeedScope scope;
    if (FeedWatcher* w = scope.watcher()) w->button(name, held);
    auto it = buttons_.find(name);
    // Feeding an undefined name defines it, so later reads find it without a report.
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
    it->second.fed = held;
}

void Input::set_axis(std::string_view name, float value) {
    FeedScope scope;
    if (FeedWatcher* w = scope.watcher()) w->axis(name, value);
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), 0.f).first;
    it->second = value;
}

void Input::clear() {
    // Held is wiped along with fed, so a button held until now gives no up edge next frame.
    for (auto& [name, b] : buttons_) b = Button{};
    for (auto& [name, v] : axes_) v = 0;
}

void Input::begin_frame() {
    for (auto& [name, b] : buttons_) {
        // Saved before held is overwritten, or no edge would show. Fed true over two frames gives
        // down on the first and only held on the second; a press and release between two calls
        // leaves no trace.
        b.held_last_frame = b.held;
        b.held = b.fed;
        b.down = b.held && !b.held_last_frame;
        b.up = !b.held && b.held_last_frame;
    }
}

const Input::Button* Input::find_button(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        report_undefined("button", name);
        return nullptr;
    }
    return &it->second;
}

void Input::report_undefined(std::string_view kind, std::string_view name) const {
    // Keyed by name alone, so a button and an axis sharing an undefined name get one report
    // between them.
    auto [it, fresh] = reported_.try_emplace(std::string(name), true);
    if (fresh) log("input: no ", kind, " named \"", name, "\" is defined; it reads as released");
}

bool Input::button(std::string_view name) const {
    const Button* b = find_button(name);
    return b && b->held;
}

bool Input::button_down(std::string_view name) const {
    const Button* b = find_button(name);
    return b && b->down;
}

bool Input::button_up(std::string_view name) const {
    const Button* b = find_button(name);
    return b && b->up;
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        report_undefined("axis", name);
        return 0;
    }
    return it->second;
}

}  // namespace host
