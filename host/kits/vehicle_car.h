#pragma once
// A drivable car. Each physics step it takes the driving input (the game's
// controls in touch mode, else the keyboard; see vehicle_ports.h): throttle
// is the forward pedal when that is not 0, else the reverse pedal; steering
// moves toward its target at `steer_rate`; the handbrake brakes hard; shift
// holds a higher gear (a higher top speed). It moves on the ground plane like
// a bicycle: the front wheels' angle over the wheelbase turns it.
//
// Seating: while its driver stands within `handle_radius` of the handle, the
// car shows the game's get-in button; it seats the driver once the input says
// "driving", and sets them down at the handle once it no longer does.

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/ref.h"

namespace host {
class GameObject;
}

namespace host::vehicle {

class Car : public Component {
public:
    float max_speed = 20;             // world units per second, forward, > 0
    float reverse_speed = 6;          // world units per second, backward, > 0
    float acceleration = 8;           // world units per second squared at full throttle
    float brake_deceleration = 20;    // world units per second squared under the handbrake
    float coast_deceleration = 1.5f;  // world units per second squared off the pedals
    float shift_factor = 1.4f;        // top-speed multiplier while shift is held, >= 1
    float steer_rate = 2;             // steering units per second toward the target
    float max_steer_angle = 30;       // degrees of the front wheels at steering 1
    float wheelbase = 2.5f;           // world units, > 0
    float handle_radius = 2;          // world units
    Ref<GameObject> handle;           // where the driver gets in and out; the car when empty
    Ref<GameObject> seat;             // where the driver rides; the car when empty
    Ref<GameObject> driver;           // the character who can drive it; may be empty

    float speed() const { return speed_; }        // world units per second, signed
    float throttle() const { return throttle_; }  // -1..1, as last applied
    float steering() const { return steering_; }  // -1..1
    bool handbrake() const { return handbrake_; }
    bool shifting() const { return shift_; }
    bool seated() const { return seated_; }
    Vec3 velocity() const;
    bool driver_at_handle() const;

protected:
    void on_create() override;
    void on_physics_step() override;
    void on_frame() override;
    void on_disable() override;

private:
    void seat_driver();
    void unseat_driver();
    void show_button(bool show);
    Vec3 handle_position() const;

    float speed_ = 0;
    float throttle_ = 0;
    float steering_ = 0;
    bool handbrake_ = false;
    bool shift_ = false;
    bool seated_ = false;
    bool showing_button_ = false;
    Ref<GameObject> driver_parent_;
};

}  // namespace host::vehicle
