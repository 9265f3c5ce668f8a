#pragma once
// The hunted animals as the window sees them, through the host alone: the objects tagged as the
// weapons' targets that carry the game's health component, with the slider that is their
// health and the species' name the scene gives them. The sound (their calls) and the HUD (hits,
// kills, blood) follow them.

#include <string>
#include <vector>

#include "host/core/ref.h"

namespace host {
class GameObject;
class Scene;
class Slider;
}  // namespace host

namespace window {

struct SeenAnimal {
    host::Ref<host::GameObject> object;
    host::Ref<host::Slider> health;  // may be empty
    std::string species;             // "Zebra"; the object's name when the scene gives none
};

// Below this health an animal is dead (the game's own threshold).
inline constexpr float kDeadBelow = 0.05f;

// Adds to `known` every animal of the scene it does not hold yet, and drops those gone. Walks
// the whole scene: call it now and then, not every frame.
void find_animals(const host::Scene& scene, std::vector<SeenAnimal>& known);

}  // namespace window
