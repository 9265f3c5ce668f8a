#pragma once
// Vectors and rotations come from glm; this header only adds the host's
// conventions: y is up, z is forward, Euler angles are degrees applied roll
// (z) first, then pitch (x), then yaw (y), and every angle read back lies in
// [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat identity_rotation() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (pitch about x, yaw about y, roll about z).
Quat from_euler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 to_euler(Quat rotation);
Quat axis_angle(Vec3 axis, float degrees);
// Rotation that turns +z toward `forward` with +y as close to `up` as it can;
// identity for a zero direction.
Quat look_rotation(Vec3 forward, Vec3 up = kUp);
// Normalised linear interpolation; `t` is clamped to [0, 1].
Quat lerp(Quat from, Quat to, float t);
Vec3 lerp(Vec3 from, Vec3 to, float t);

float distance(Vec3 a, Vec3 b);
float length(Vec3 v);
Vec3 normalized(Vec3 v);  // zero stays zero
// `v` along the ground: its height dropped, then normalised (straight up or down gives zero).
inline Vec3 level_direction(Vec3 v) { return normalized(Vec3{v.x, 0, v.z}); }
// Moves `current` toward `target` by at most `max_delta`, landing exactly on it.
float move_towards(float current, float target, float max_delta);
Vec3 move_towards(Vec3 current, Vec3 target, float max_delta);

}  // namespace host
