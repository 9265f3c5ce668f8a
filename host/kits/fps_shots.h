#pragma once
// How first-person shots find what they hit, and what a hit does. This is
// the one place the kit casts rays and the one place it tells the game about
// hits: on an object with the hit route's tag it calls the route's operation
// of that object's route component, by name (see HitRoute, which the game
// installs); an object without one is not damaged. Either way the object's
// HitEvents (host/events) run their calls.

#include <optional>

#include "host/core/math.h"
#include "host/core/ref.h"

namespace host {
class GameObject;
}

namespace host::fps {

struct ShotHit {
    Ref<GameObject> object;  // the object whose collider was hit
    Vec3 point{0};           // world position of the hit
    float distance = 0;      // world units from the origin
};

// The nearest collider along the ray within `range`, ignoring triggers and
// the colliders of `shooter` and its descendants.
std::optional<ShotHit> cast_shot(Vec3 origin, Vec3 direction, float range,
                                 const GameObject* shooter);

// The last step of every resolved bullet (and melee) hit: the game's call on
// an object with the route's tag, then the log line "hitting".
void bullet_hit(GameObject& target);
// An arrow stuck in `target` (once per arrow): the game's call on an object
// with the route's tag, then the log line "...HitBow..".
void arrow_hit(GameObject& target);

}  // namespace host::fps
