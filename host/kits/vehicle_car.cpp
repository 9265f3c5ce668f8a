/*
 * Moves a car along its own forward axis and takes its driver in and out. on_frame watches the
 * game's controls and changes seated_, which decides whether the physics step reads driving input
 * or holds the handbrake. The physics step then updates a signed speed, turns the car and moves
 * it.
 */
#include "host/kits/vehicle_car.h"

#include <algorithm>
#include <cmath>

#include "host/core/input.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/kits/vehicle_character.h"
#include "host/kits/vehicle_ports.h"

namespace host::vehicle {

void Car::on_create() {
    // These names are looked up later by read_driving() and, for the jump button, by
    // WalkingCharacter.
    Input& in = host::input();
    in.define_axis(kThrottleAxis);
    in.define_axis(kSteerAxis);
    in.define_button(kHandbrakeButton);
    in.define_button(kShiftButton);
    in.define_button(kJumpButton);
}

Vec3 Car::velocity() const { return transform().forward() * speed_; }

Vec3 Car::handle_position() const {
    const GameObject* h = handle.get();
    return h ? h->transform().position() : transform().position();
}

bool Car::driver_at_handle() const {
    const GameObject* d = driver.get();
    if (!d || !d->active_in_hierarchy()) return false;
    return distance(d->transform().position(), handle_position()) <= handle_radius;
}

void Car::on_physics_step() {
    const float dt = host::time().fixed_delta;
    if (seated_) {
        const DrivingInput in = read_driving();
        // The reverse pedal is already negative, so the sign of throttle_ gives the direction.
        // With both pedals pressed, forward wins.
        throttle_ = in.accel_fwd != 0 ? in.accel_fwd : in.accel_back;
        // At 2 units per second, going from centre to full steering takes half a second.
        steering_ = move_towards(steering_, in.steer, steer_rate * dt);
        handbrake_ = in.brake;
        shift_ = in.shift;
    } else {
        // steering_ is left as it was, so a car rolling to a stop without its driver keeps its
        // curve.
        throttle_ = 0;
        handbrake_ = true;
        shift_ = false;
    }
    const float top = max_speed * (shift_ ? shift_factor : 1.f);
    // The handbrake is tested first and therefore overrides the throttle.
    if (handbrake_) {
        speed_ = move_towards(speed_, 0, brake_deceleration * dt);
    } else if (throttle_ != 0) {
        // Shift raises only the forward limit: 20 * 1.4 gives 28, while reverse stays at 6.
        speed_ = std::clamp(speed_ + throttle_ * acceleration * dt, -reverse_speed, top);
    } else {
        speed_ = move_towards(speed_, 0, coast_deceleration * dt);
    }
    if (speed_ == 0) return;
    Transform& t = transform();
    const float wheel = glm::radians(steering_ * max_steer_angle);
    // At speed 10 with 30 degrees of wheel and a wheelbase of 2.5, this is 10 * 0.577 / 2.5, about
    // 2.3 radians per second. A negative speed reverses the turn.
    const float yaw_rate = wheelbase > 0 ? speed_ * std::tan(wheel) / wheelbase : 0;
    if (yaw_rate != 0) t.set_rotation(axis_angle(kUp, glm::degrees(yaw_rate * dt)) * t.rotation());
    t.translate_world(t.forward() * (speed_ * dt));
}

void Car::on_frame() {
    DrivingInput in;
    const bool game = ports().read && ports().read(in);
    // If the game has no controls right now, this is false and a seated driver is set down.
    const bool driving = game && in.driving;
    if (seated_) {
        if (!driving) unseat_driver();
        return;
    }
    const bool at_handle = driver_at_handle();
    show_button(at_handle);
    if (at_handle && driving) seat_driver();
}

void Car::on_disable() {
    // A car put away while its driver sits in it keeps them; the driver is
    // part of it until the game's controls say otherwise.
    if (!object().destroying()) show_button(false);
}

void Car::show_button(bool show) {
    if (show == showing_button_) return;
    GameObject* button = ports().get_in_button ? ports().get_in_button() : nullptr;
    // Only the car that showed the button hides it, so two cars never fight over it.
    if (button) button->set_active(show);
    // Stays false when the game gives no button, so the next frame asks again.
    showing_button_ = show && button;
}

void Car::seat_driver() {
    GameObject* d = driver.get();
    if (!d) return;
    show_button(false);
    // Remembered so that unseat_driver() can put the driver back under the same parent.
    driver_parent_ = d->parent();
    GameObject& at = seat ? *seat : object();
    d->set_parent(&at, false);
    d->transform().set_local_position(Vec3{0});
    d->transform().set_local_rotation(identity_rotation());
    if (auto* walker = d->get<WalkingCharacter>()) walker->set_seated(true);
    seated_ = true;
}

void Car::unseat_driver() {
    // Cleared before the driver is looked up, so the car is released even if the driver no longer
    // exists.
    seated_ = false;
    GameObject* d = driver.get();
    if (!d) return;
    const Vec3 at = handle_position();
    Vec3 facing = transform().forward();
    // Flattened so that a tilted car does not leave the driver leaning.
    facing.y = 0;
    d->set_parent(driver_parent_.get(), true);
    d->transform().set_position(at);
    d->transform().set_rotation(look_rotation(facing));
    // Must follow set_position(), because the walker takes its height at this moment as its ground
    // level.
    if (auto* walker = d->get<WalkingCharacter>()) walker->set_seated(false);
}

namespace {
const Reflect<Car> reflect_car = Reflect<Car>("Car")
                                     .field("max_speed", &Car::max_speed)
                                     .field("reverse_speed", &Car::reverse_speed)
                                     .field("acceleration", &Car::acceleration)
                                     .field("brake_deceleration", &Car::brake_deceleration)
                                     .field("coast_deceleration", &Car::coast_deceleration)
                                     .field("shift_factor", &Car::shift_factor)
                                     .field("steer_rate", &Car::steer_rate)
                                     .field("max_steer_angle", &Car::max_steer_angle)
                                     .field("wheelbase", &Car::wheelbase)
                                     .field("handle_radius", &Car::handle_radius)
                                     .field("handle", &Car::handle)
                                     .field("seat", &Car::seat)
                                     .field("driver", &Car::driver);
}  // namespace

}  // namespace host::vehicle
