#pragma once
// The time of day a scene (or a level, on an object that is active while it is played) is seen
// at, and its weather. The renderer takes the last active Daylight in scene order, so a level's
// own overrides the scene's; without one it is mid afternoon.

#include "host/core/component.h"

namespace host {

class Daylight : public Component {
public:
    float hour = 15;       // 5 (dawn) to 20 (dusk): the sun rises at 6 and sets at 19
    float clouds = 0.35f;  // how much of the sky is cloud, 0 to 1
    float haze = 0.3f;     // the low mist over the ground, 0 to 1
};

}  // namespace host
