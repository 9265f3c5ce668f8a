#pragma once
// The calls level play makes into the platform kits that are not on main
// yet: the first-person look limits and the vehicle kit's follow camera. They go through the
// registry by type, field and operation name, so the game never depends on a kit's header; the
// names the kits register are listed here, in one place.

#include <string_view>

namespace host {
class Component;
class GameObject;
}  // namespace host

namespace kit_links {

inline constexpr std::string_view kLookType = "FirstPersonLook";
inline constexpr std::string_view kLookLowerLimit = "lower_limit";  // degrees of pitch
inline constexpr std::string_view kLookUpperLimit = "upper_limit";  // degrees of pitch
inline constexpr std::string_view kFollowCameraType = "FollowCamera";

// Vertical look limits of the first-person look component on the object, in degrees.
void set_lower_look_limit(const host::GameObject& holder, float degrees);
void set_upper_look_limit(const host::GameObject& holder, float degrees);
// Enables the vehicle kit's follow camera on the object.
void enable_follow_camera(const host::GameObject& rig);

}  // namespace kit_links
