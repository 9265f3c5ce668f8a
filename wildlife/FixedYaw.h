#pragma once
// Holds its object at a fixed local yaw, every frame.

#include "host/core/component.h"

class FixedYaw : public host::Component {
public:
    static constexpr float kYaw = -17.085f;  // degrees

protected:
    void on_frame() override;
};
