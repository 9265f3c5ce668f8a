#include "player/PlayControllerCalls.h"

#include "host/kits/calls.h"

namespace play_controller {

host::Component* on(const host::GameObject& object) {
    return host::kits::find_component(object, kTypeName);
}

void LevelFailed(host::Component& controller) { host::kits::call(controller, "LevelFailed"); }

void Character_Death(host::Component& controller) {
    host::kits::call(controller, "Character_Death");
}

}  // namespace play_controller
