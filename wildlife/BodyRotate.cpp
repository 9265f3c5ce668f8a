/*
 * Rolls the body in on_frame for as long as canRotate holds; a collision with the water ground
 * clears that flag and disables the clip player cached in on_start.
 */
#include "wildlife/BodyRotate.h"

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/physics/physics.h"

void BodyRotate::on_start() {
    if (auto* clips = object().get<host::ClipPlayer>()) anim = clips;
}

void BodyRotate::on_frame() {
    if (canRotate) transform().rotate({0, 0, kRollPerFrame});
}

void BodyRotate::on_collision(const host::Collision& collision) {
    const std::string& name = collision.object().name();
    host::log(name, "collll");
    // Contacts with other objects are logged but do not stop the roll.
    if (name != "PlaneWaterGround") return;
    canRotate = false;
    if (anim) anim->set_enabled(false);
}

namespace {

const host::Reflect<BodyRotate> reflect_body_rotate =
    host::Reflect<BodyRotate>("BodyRotate").field("canRotate", &BodyRotate::canRotate);

}  // namespace
