/*
 * Keeps one process-wide list of enabled pick-ups, which players scan for what lies under their
 * crosshair. It spans all scenes, so a reader must filter by scene.
 */
#include "host/kits/fps_pickup.h"

#include <algorithm>

#include "host/core/reflect.h"

namespace host::fps {
namespace {

std::vector<Pickup*>& live_list() {
    static std::vector<Pickup*> list;
    return list;
}

const Reflect<Pickup> reflect_pickup = Reflect<Pickup>("FirstPersonPickup")
                                           .field("weapon_slot", &Pickup::weapon_slot)
                                           .field("hit_points", &Pickup::hit_points);

}  // namespace

// This is the list itself, not a copy: enabling or disabling a pick-up while looping over it
// breaks the loop.
const std::vector<Pickup*>& Pickup::live() { return live_list(); }

void Pickup::on_enable() { live_list().push_back(this); }

void Pickup::on_disable() { std::erase(live_list(), this); }

}  // namespace host::fps
