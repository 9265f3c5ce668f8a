#pragma once
// Naming a component by where it sits in the scene, and finding it again there.

#include <string>

#include "app/replay/record.h"

namespace host {
class Component;
class Scene;
}  // namespace host

namespace app::replay {

Place place_of(const host::Component& component);
// The component at `place`; null with `error` saying what is not there.
host::Component* find_place(const host::Scene& scene, const Place& place, std::string& error);
// "Canvas/HUD/Fire (component 2)" for messages.
std::string place_text(const Place& place);

}  // namespace app::replay
