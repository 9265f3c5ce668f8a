#pragma once
// A water surface: a river's or a lake's, or the sea's seen from below. Level with the world,
// at its object's height, a rectangle (or the ellipse inside it) centred on the object. Only
// drawn: what swims or wades is the scene's business.

#include "host/core/component.h"
#include "host/core/math.h"

namespace host {

class Water : public Component {
public:
    Vec2 size{20, 20};   // full width (x) and depth (z), world units, > 0
    bool round = false;  // the ellipse inside the rectangle
    Color deep{0.1f, 0.3f, 0.36f, 1};
    Color shallow{0.25f, 0.5f, 0.55f, 1};
    float ripples = 0.5f;  // how rough the surface looks, 0 (glass) to 1
};

}  // namespace host
