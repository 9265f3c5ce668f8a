#pragma once
// Finding the buttons of a screen the way a player sees them: by what pressing them does. A
// button is named here by the operation its press, release or click calls, so the autopilot
// works with any scene that binds its buttons to the game's operations, whatever the objects
// are called.

#include <cstdint>
#include <string_view>

#include "host/core/reflect.h"

namespace host {
class Button;
class GameObject;
class Scene;
}  // namespace host

namespace app {

// Whether any of the button's bindings calls `op`.
bool calls(const host::Button& button, std::string_view op);

// The first button, in scene order, that takes input now (interactable, enabled, active) and
// calls `op`; under `root` only when given (root included). Null when there is none.
host::Button* usable_button(const host::Scene& scene, std::string_view op,
                            const host::GameObject* root = nullptr);

// The same, for a button whose press calls `op` with `arg` (the steering buttons call one
// operation with -1 and 1).
host::Button* usable_button(const host::Scene& scene, std::string_view op, const host::Arg& arg);

// Clicks that button (a press and a release); false when there was none to click.
bool click(const host::Scene& scene, std::string_view op, const host::GameObject* root = nullptr);

// Clicks no faster than a finger would: after a click, none for `gap` frames, so that a screen
// has reacted to one press before the next. Frames are counted by the owner.
class ClickPacer {
public:
    explicit ClickPacer(std::uint64_t gap) : gap_(gap) {}
    // As click() above, when the gap since the last click has passed at `frame`.
    bool click(std::uint64_t frame, const host::Scene& scene, std::string_view op,
               const host::GameObject* root = nullptr);
    // The same for a button in hand.
    bool click(std::uint64_t frame, host::Button& button);
    // The next click may come at once (a new screen).
    void reset() { next_ = 0; }

private:
    bool clicked(std::uint64_t frame, bool done);

    std::uint64_t gap_;
    std::uint64_t next_ = 0;  // the frame from which the next click may come
};

}  // namespace app
