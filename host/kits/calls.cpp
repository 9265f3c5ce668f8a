/*
 * Resolves components and operations by name at run time, so an unknown name shows up as null or
 * false and callers decide whether that matters.
 */
#include "host/kits/calls.h"

namespace host::kits {

Component* find_component(const GameObject& object, std::string_view type_name) {
    for (const auto& component : object.components()) {
        if (!component->destroying() && component->type_name() == type_name) {
            return component.get();
        }
    }
    return nullptr;
}

bool call(Component& component, std::string_view op, const Arg& arg) {
    const ComponentType* type = Registry::instance().type_of(component);
    // A component without a registered type ends as false too.
    const OpInfo* info = type ? type->op(op) : nullptr;
    return info && invoke(component, *info, arg);
}

}  // namespace host::kits
