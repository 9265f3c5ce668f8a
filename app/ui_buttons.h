#pragma once
// Finding the buttons of a screen the way a player sees them: by what pressing them does. A
// button is named here by the operation its press, release or click calls, so the autopilot
// works with any scene that binds its buttons to the game's operations, whatever the objects
// are called.

#include <string_view>

#include "host/reflect.h"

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

}  // namespace app
