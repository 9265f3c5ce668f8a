#pragma once
// A body whose health shows on it, as a front end draws it: lying on its side
// once dead, jolting while a hit takes effect. The game's animal health is one;
// the 3D view asks this face instead of knowing the game's components.

#include "host/core/component.h"

namespace host {

class HealthBar : public Component {
public:
    virtual bool dead() const = 0;
    // False from a hit's reaction until it has run its course.
    virtual bool hit_ready() const = 0;
};

}  // namespace host
