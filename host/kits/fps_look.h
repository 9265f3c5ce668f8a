#pragma once
// The first-person view's vertical look: pitches its own object (the camera
// holder) up and down within two limits. The player turns left and right as
// a whole; this component only handles pitch.

#include "host/core/component.h"

namespace host::fps {

class Look : public Component {
public:
    float lower_limit = -80;  // degrees of pitch, negative looks down; <= upper_limit
    float upper_limit = 80;   // degrees of pitch, positive looks up
    float pitch = 0;          // degrees, kept within the limits

    // Pitches by `degrees` (positive looks up), stopping at the limits.
    void turn(float degrees);
    // Applies the limits again (after a limit changed) and places the object.
    void apply();

protected:
    void on_start() override { apply(); }
};

}  // namespace host::fps
