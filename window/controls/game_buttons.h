#pragma once
// The on-screen buttons of the game, found by what their press does: the key bindings press the
// very button a finger would, so the game sees the same calls in the same order as from touch.

#include <string_view>

namespace host {
class Button;
class Scene;
}  // namespace host

namespace frontend {

// The first button in scene order that takes input now and whose press, release or click calls
// `op` (with `steer` as the argument when it is not 0: the two steering buttons share one
// operation). Null when the screen has none.
host::Button* usable_button(const host::Scene& scene, std::string_view op, float steer = 0);

}  // namespace frontend
