#pragma once
// Something the first-person player can pick up with the use button: a
// weapon for a slot, hit points, or both. Taking it removes its object.

#include <vector>

#include "host/core/component.h"

namespace host::fps {

class Pickup : public Component {
public:
    int weapon_slot =
        0;  // 1 and up: that slot's weapon becomes carried and is taken in hand; 0: none
    float hit_points = 0;  // healed on pick-up, >= 0

    // Every pick-up enabled on an active object, in the order they came up.
    static const std::vector<Pickup*>& live();

protected:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace host::fps
