#include "host/kits/fps_look.h"

#include <algorithm>

#include "host/core/object.h"
#include "host/core/reflect.h"

namespace host::fps {

void Look::turn(float degrees) {
    pitch += degrees;
    apply();
}

void Look::apply() {
    pitch = std::min(std::max(pitch, lower_limit), upper_limit);
    // A positive rotation about x tips +z downward, so looking up is negative.
    transform().set_local_euler_angles({-pitch, 0, 0});
}

namespace {
const Reflect<Look> reflect_look = Reflect<Look>("FirstPersonLook")
                                       .field("lower_limit", &Look::lower_limit)
                                       .field("upper_limit", &Look::upper_limit)
                                       .field("pitch", &Look::pitch);
}  // namespace

}  // namespace host::fps
