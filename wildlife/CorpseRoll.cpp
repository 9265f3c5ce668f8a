/*
 * Turns the body a fixed step each frame while canRotate holds, and a collision with the water
 * ground ends this by clearing the flag.
 */
#include "wildlife/CorpseRoll.h"

#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/physics/physics.h"

void CorpseRoll::on_start() {
    if (auto* clips = object().get<host::ClipPlayer>()) anim = clips;
}

void CorpseRoll::on_frame() {
    if (canRotate) transform().rotate({0, 0, kRollPerFrame});
}

void CorpseRoll::on_collision(const host::Collision& collision) {
    const std::string& name = collision.object().name();
    host::log(name, "collll");
    if (name != "PlaneWaterGround") return;
    // Nothing here sets the flag again; the clip player stops too, so no clip moves the resting
    // body.
    canRotate = false;
    if (anim) anim->set_enabled(false);
}

namespace {

const host::Reflect<CorpseRoll> reflect_body_rotate =
    host::Reflect<CorpseRoll>("BodyRotate").field("canRotate", &CorpseRoll::canRotate);

}  // namespace
