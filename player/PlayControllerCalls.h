#pragma once
// The player's calls into the play controller, in one place. The controller
// is reached through the registry: it is the component that offers the
// ending operations, called by name.

#include "host/core/component.h"

namespace host {
class GameObject;
}

namespace play_controller {

// The play controller on `object`: its first component that offers
// LevelFailed; null when it carries none.
host::Component* on(const host::GameObject& object);

void LevelFailed(host::Component& controller);
void Character_Death(host::Component& controller);

}  // namespace play_controller
