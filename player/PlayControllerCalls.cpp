/*
 * Finds the play controller by the operation it offers rather than by its C++ type, and forwards
 * the ending calls by name.
 */
#include "player/PlayControllerCalls.h"

#include "host/core/object.h"
#include "host/kits/calls.h"
#include "host/scene/reflect.h"

namespace play_controller {

host::Component* on(const host::GameObject& object) {
    for (const auto& component : object.components()) {
        // Skips a component already being destroyed, so a later live one can be found instead.
        if (component->destroying()) continue;
        const host::ComponentType* type = host::Registry::instance().type_of(*component);
        if (type && type->op("LevelFailed")) return component.get();
    }
    return nullptr;
}

void LevelFailed(host::Component& controller) { host::kits::call(controller, "LevelFailed"); }

void Character_Death(host::Component& controller) {
    host::kits::call(controller, "Character_Death");
}

}  // namespace play_controller
