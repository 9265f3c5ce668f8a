#pragma once
// How the kits reach game code without knowing it: by the registered type
// name of a component and the name of one of its operations. The registry
// holds the only operations that can be reached this way.

#include <string_view>

#include "host/core/reflect.h"

namespace host::kits {

// The first live component on the object registered under `type_name`.
Component* find_component(const GameObject& object, std::string_view type_name);

// Calls the component's operation `op` with `arg`. False when the component's
// type has no such operation or the argument does not fit it.
bool call(Component& component, std::string_view op, const Arg& arg = {});

}  // namespace host::kits
