/*
 * Registers the fake look, with its two pitch limits, and the fake follow camera during static
 * initialisation, so that lookups by the kit_links names can find them.
 */
#include "play/kit_fakes.h"

#include <string>

#include "host/reflect.h"
#include "play/kit_links.h"

namespace fakes {
namespace {

const host::Reflect<Look> reflect_look =
    host::Reflect<Look>(std::string(kit_links::kLookType))
        .field(std::string(kit_links::kLookLowerLimit), &Look::lower_limit)
        .field(std::string(kit_links::kLookUpperLimit), &Look::upper_limit);

const host::Reflect<FollowCamera> reflect_follow_camera =
    host::Reflect<FollowCamera>(std::string(kit_links::kFollowCameraType));

}  // namespace
}  // namespace fakes
