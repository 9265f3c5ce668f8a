#pragma once
// The few calls the game makes into platform pieces it does not own: the
// minimap overlay and its markers, the first-person look limits, the vehicle
// kit's follow camera and the navigation agent of the route walkers. They go through the registry by type, field and
// operation name, so the game never depends on a kit's header; the names
// the kits register are listed here, in one place.

#include <string_view>

#include "host/math.h"

namespace host {
class Component;
class GameObject;
}  // namespace host

namespace kit_links {

inline constexpr std::string_view kMinimapFollowOp = "follow";       // Minimap: follow(key)
inline constexpr std::string_view kMinimapMarkerType = "MinimapMarker";
inline constexpr std::string_view kLookType = "Look";                // first-person look
inline constexpr std::string_view kLookLowerLimit = "min_pitch";     // degrees
inline constexpr std::string_view kLookUpperLimit = "max_pitch";     // degrees
inline constexpr std::string_view kFollowCameraType = "FollowCamera";
inline constexpr std::string_view kNavAgentType = "NavAgent";
inline constexpr std::string_view kNavDestination = "destination";          // world point
inline constexpr std::string_view kNavAutoBraking = "auto_braking";         // bool
inline constexpr std::string_view kNavRemainingDistance = "remaining_distance";  // world units

// Tells the minimap overlay which player object to follow ("fps", "chrt", "jeep").
void minimap_follow(host::Component* overlay, std::string_view key);
// The minimap marker on the object itself, or null.
host::Component* minimap_marker(const host::GameObject& object);
// Vertical look limits of the first-person look component on the object, in degrees.
void set_lower_look_limit(const host::GameObject& holder, float degrees);
void set_upper_look_limit(const host::GameObject& holder, float degrees);
// Enables the vehicle kit's follow camera on the object.
void enable_follow_camera(const host::GameObject& rig);
// The navigation agent on the object itself, or null.
host::Component* nav_agent(const host::GameObject& object);
void set_nav_destination(host::Component& agent, host::Vec3 point);
void set_nav_auto_braking(host::Component& agent, bool on);
// Distance left to the destination; 0 before one was set.
float nav_remaining_distance(const host::Component& agent);

}  // namespace kit_links
