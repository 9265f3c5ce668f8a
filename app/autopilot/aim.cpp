/*
 * Turns directions into yaw and pitch errors, errors into a look input, and that input into the
 * stick value behind it. No function keeps state, so callers may use them in any order. Inputs
 * that would divide by zero are answered early with a zero input, a straight line or nullopt.
 */
#include "app/autopilot/aim.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

constexpr float kDegrees = 180.f / 3.14159265358979f;

}  // namespace

float heading(host::Vec3 d) { return std::atan2(d.x, d.z) * kDegrees; }

float elevation(host::Vec3 d) { return std::atan2(d.y, std::hypot(d.x, d.z)) * kDegrees; }

float wrap_degrees(float degrees) {
    // fmod keeps the sign of its input: -190 gives -10, then 350, and comes out as 170.
    float wrapped = std::fmod(degrees + 180.f, 360.f);
    if (wrapped < 0) wrapped += 360.f;
    return wrapped - 180.f;
}

AimError aim_error(host::Vec3 looking, host::Vec3 wanted) {
    return {wrap_degrees(heading(wanted) - heading(looking)),
            elevation(wanted) - elevation(looking)};
}

host::Vec2 look_command(const AimError& error, float turn_speed, float gain) {
    if (turn_speed <= 0) return host::Vec2(0);
    const auto axis = [&](float degrees) {
        return std::clamp(degrees * gain / turn_speed, -1.f, 1.f);
    };
    return {axis(error.yaw), axis(error.pitch)};
}

host::Vec2 gamepad_stick_for(host::Vec2 look, float deadzone, float frame_factor) {
    if (frame_factor <= 0 || deadzone >= 1) return host::Vec2(0);
    // Undo the acceleration per axis: look = v × |v| × frame_factor.
    const auto undo = [&](float l) {
        return std::copysign(std::sqrt(std::fabs(l) / frame_factor), l);
    };
    // With dead zone 0.2 and factor 1, a look of 0.25 gives 0.5 here and a stick of 0.6.
    host::Vec2 v{undo(look.x), undo(look.y)};
    float length = glm::length(v);
    if (length == 0) return host::Vec2(0);
    if (length > 1) {
        v /= length;
        length = 1;
    }
    // Undo the dead zone: v = unit × (|stick| − dz) / (1 − dz).
    return v / length * (deadzone + length * (1 - deadzone));
}

std::optional<float> arrow_elevation(float ahead, float rise, float speed, float gravity) {
    if (ahead <= 0 || speed <= 0) return std::nullopt;
    if (gravity <= 0) return std::atan2(rise, ahead) * kDegrees;
    const float v2 = speed * speed;
    // Discriminant of the quadratic in the angle's tangent; negative means no arc reaches the
    // point.
    const float root = v2 * v2 - gravity * (gravity * ahead * ahead + 2 * rise * v2);
    if (root < 0) return std::nullopt;
    // Subtracting the root picks the flatter arc.
    return std::atan((v2 - std::sqrt(root)) / (gravity * ahead)) * kDegrees;
}

}  // namespace app
