#include "host/kits/fps_pickup.h"

#include "host/reflect.h"

namespace host::fps {
namespace {
const Reflect<Pickup> reflect_pickup = Reflect<Pickup>("FirstPersonPickup")
                                           .field("weapon_slot", &Pickup::weapon_slot)
                                           .field("hit_points", &Pickup::hit_points);
}  // namespace
}  // namespace host::fps
