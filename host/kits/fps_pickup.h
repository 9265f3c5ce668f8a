#pragma once
// Something the first-person player can pick up with the use button: a
// weapon for a slot, hit points, or both. Taking it removes its object.

#include "host/component.h"

namespace host::fps {

class Pickup : public Component {
public:
    int weapon_slot = 0;     // 1..9: the weapon of that slot becomes carried and is taken in hand; 0: none
    float hit_points = 0;    // healed on pick-up, >= 0
};

}  // namespace host::fps
