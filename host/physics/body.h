#pragma once
// A physics body: makes its object (and the colliders on it and its children)
// move under velocity and gravity, stopped by the colliders it meets. Bodies
// are integrated at each physics step, before the frame's calls.
//
// A kinematic body is moved by whoever owns it; its velocity is measured from
// its motion between physics steps, so it reads steady when the owner moves
// it in physics steps (as a vehicle does) and jitters when moved per frame.

#include <cstdint>

#include "host/core/component.h"
#include "host/core/math.h"

namespace host {

class Body : public Component {
public:
    Vec3 velocity{0};           // world units per second; measured from the motion when kinematic
    bool use_gravity = true;    // falls with the physics' gravity
    bool is_kinematic = false;  // true: moved only by its object's placement, pushed by nothing
    float mass = 1;             // > 0; two bodies that meet give way in inverse proportion

    // Whether the physics moves it: enabled, on an active object, not kinematic.
    bool dynamic() const { return active_and_enabled() && !is_kinematic; }

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Physics;
    std::int32_t slot_ = -1;
    Vec3 last_position_{0};  // for a kinematic body's measured velocity
    bool has_last_position_ = false;
};

}  // namespace host
