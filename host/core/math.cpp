/*
 * Converts between Euler angles and quaternions in the host's axis order, and builds look
 * rotations, blends and capped steps on top of glm. Angles pass through wrap_degrees on the way
 * out, and directions too short to normalise are caught before the division.
 */
#include "host/core/math.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

float wrap_degrees(float degrees) {
    // fmod keeps the sign: -90 stays -90 and then becomes 270. A tiny negative plus 360 can round
    // to 360 itself, which the last test turns into 0.
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0) wrapped += 360.f;
    if (wrapped >= 360.f) wrapped -= 360.f;
    return wrapped;
}

}  // namespace

Quat from_euler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 to_euler(Quat rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; the rotation is Ry * Rx * Rz.
    const float sin_pitch = std::clamp(-m[2][1], -1.f, 1.f);
    // Rounding can push the matrix entry slightly past 1, where asin would give NaN; hence the
    // clamp above.
    float pitch = std::asin(sin_pitch);
    float yaw, roll;
    if (std::fabs(sin_pitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, yaw and roll turn about the same line and can't be told
        // apart, so the whole turn is given to yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrap_degrees(glm::degrees(pitch)), wrap_degrees(glm::degrees(yaw)),
            wrap_degrees(glm::degrees(roll))};
}

Quat axis_angle(Vec3 axis, float degrees) {
    return glm::angleAxis(glm::radians(degrees), normalized(axis));
}

Quat look_rotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return identity_rotation();
    const Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight along `up`: any right vector will do, keep it stable.
        x = glm::cross(std::fabs(z.y) < 0.9f ? kUp : kForward, z);
    }
    x = glm::normalize(x);
    // Recomputed instead of using up, which need not be perpendicular to z.
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat lerp(Quat from, Quat to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // q and -q are the same rotation; flipping the sign makes the blend take the shorter way
    // round.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}

Vec3 lerp(Vec3 from, Vec3 to, float t) { return glm::mix(from, to, std::clamp(t, 0.f, 1.f)); }

float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
float length(Vec3 v) { return glm::length(v); }
Vec3 normalized(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : Vec3(0);
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + (target > current ? max_delta : -max_delta);
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_delta) {
    const Vec3 delta = target - current;
    const float len = glm::length(delta);
    // Testing the length first lands exactly on the target and avoids dividing by zero when
    // already there.
    if (len <= max_delta || len < 1e-12f) return target;
    return current + delta / len * max_delta;
}

}  // namespace host
