#pragma once
// Engine pitch from speed: each frame the pitch of this object's sound
// source follows the speed of the physics body on this object or its
// nearest parent that has one. The pitch is not clamped: it passes 1 above
// `maxSpeed`.

#include "host/core/component.h"

class EnginePitch : public host::Component {
    float minPitch = 0.5f;    // pitch at rest
    float maxPitch = 1;       // pitch at maxSpeed
    float maxSpeed = 8;       // world units per second, > 0
    float pitchModifier = 0;  // maxPitch - minPitch
    float currentSpeed = 0;   // world units per second

public:
    float CurrentSpeed() const { return currentSpeed; }

protected:
    void on_frame() override;
};
