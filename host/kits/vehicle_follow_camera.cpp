/*
 * Eases the camera toward a place behind and above its target, then turns it straight at the
 * target. The position lags while the aim does not.
 */
#include "host/kits/vehicle_follow_camera.h"

#include <cmath>

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/world.h"

namespace host::vehicle {

void FollowCamera::on_late_frame() {
    const GameObject* t = target.get();
    if (!t) return;
    const Transform& aim = t->transform();
    const Vec3 back = level_direction(aim.forward());
    const Vec3 place = aim.position() - back * distance + Vec3{0, height, 0};
    Transform& self = transform();
    const float dt = host::time().delta;
    // The exponential makes the easing independent of frame rate: at smoothing 5, one frame of 0.1
    // s covers 39% of the gap, and two of 0.05 s cover 22% of what is left each, again 39%
    // together.
    const float blend = smoothing > 0 ? 1 - std::exp(-smoothing * dt) : 1.f;
    self.set_position(lerp(self.position(), place, blend));
    self.look_at(aim.position() + Vec3{0, look_height, 0});
}

namespace {
const Reflect<FollowCamera> reflect_follow_camera =
    Reflect<FollowCamera>("FollowCamera")
        .field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("look_height", &FollowCamera::look_height)
        .field("smoothing", &FollowCamera::smoothing);
}  // namespace

}  // namespace host::vehicle
