#include "play/kit_fakes.h"

#include "host/reflect.h"
#include "play/kit_links.h"

namespace fakes {
namespace {

const host::Reflect<Minimap> reflect_minimap =
    host::Reflect<Minimap>("Minimap").op(std::string(kit_links::kMinimapFollowOp), &Minimap::follow);

const host::Reflect<MinimapMarker> reflect_marker =
    host::Reflect<MinimapMarker>(std::string(kit_links::kMinimapMarkerType));

const host::Reflect<Look> reflect_look = host::Reflect<Look>(std::string(kit_links::kLookType))
    .field(std::string(kit_links::kLookLowerLimit), &Look::min_pitch)
    .field(std::string(kit_links::kLookUpperLimit), &Look::max_pitch);

const host::Reflect<FollowCamera> reflect_follow_camera =
    host::Reflect<FollowCamera>(std::string(kit_links::kFollowCameraType));

const host::Reflect<NavAgent> reflect_nav_agent =
    host::Reflect<NavAgent>(std::string(kit_links::kNavAgentType))
        .property(std::string(kit_links::kNavDestination), &NavAgent::get_destination,
                  &NavAgent::set_destination)
        .field(std::string(kit_links::kNavAutoBraking), &NavAgent::auto_braking)
        .field(std::string(kit_links::kNavRemainingDistance), &NavAgent::remaining_distance);

}  // namespace
}  // namespace fakes
