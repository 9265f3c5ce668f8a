#pragma once
// Stand-ins for the kit pieces level play reaches by registry name (the
// minimap overlay and markers, the first-person look, the follow camera and
// the navigation agent), registered under the names kit_links expects.

#include <string>
#include <vector>

#include "host/component.h"
#include "host/math.h"

namespace fakes {

class Minimap : public host::Component {
public:
    void follow(std::string key) { followed.push_back(std::move(key)); }
    std::vector<std::string> followed;
};

class MinimapMarker : public host::Component {};

class Look : public host::Component {
public:
    float min_pitch = -90;  // degrees
    float max_pitch = 90;   // degrees
};

class FollowCamera : public host::Component {};

// Moves nothing by itself; tests set the remaining distance.
class NavAgent : public host::Component {
public:
    host::Vec3 destination{0};
    bool auto_braking = true;
    float remaining_distance = 0;
    std::vector<host::Vec3> destinations;  // every destination set, in order
    host::Vec3 get_destination() const { return destination; }
    void set_destination(host::Vec3 point) {
        destination = point;
        destinations.push_back(point);
    }
};

}  // namespace fakes
