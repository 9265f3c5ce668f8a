/*
 * Registers bodies with the physics while they are enabled, and has the colliders below look up
 * their body again when one comes or goes.
 */
#include "host/physics/body.h"

#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/physics/physics.h"

namespace host {

void Body::on_create() {
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

// Adding also forgets the last measured position, so a kinematic body re-enabled elsewhere does
// not read the jump as velocity.
void Body::on_enable() {
    if (Physics* p = physics_of(*this)) p->add(*this);
}

void Body::on_disable() {
    if (Physics* p = physics_of(*this)) p->remove(*this);
}

void Body::on_destroy() {
    if (Physics* p = physics_of(*this)) p->motion_sources_changed(object());
}

static const auto reflect_body = Reflect<Body>("Body")
                                     .field("velocity", &Body::velocity)
                                     .field("use_gravity", &Body::use_gravity)
                                     .field("is_kinematic", &Body::is_kinematic)
                                     .field("mass", &Body::mass);

}  // namespace host
