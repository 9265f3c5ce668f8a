#pragma once
// The player's calls into the play controller, in one place. The controller
// is reached through its registered type name and operation names.

#include "host/component.h"

namespace host {
class GameObject;
}

namespace play_controller {

inline constexpr const char* kTypeName = "GameController";

// The play controller on `object`, if it carries one.
host::Component* on(const host::GameObject& object);

void LevelFailed(host::Component& controller);
void Character_Death(host::Component& controller);

}  // namespace play_controller
