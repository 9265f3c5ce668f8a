/*
 * Overwrites the whole local rotation each frame, so pitch and roll are zeroed too.
 */
#include "wildlife/Positioner.h"

#include "host/core/object.h"
#include "host/core/reflect.h"

void Positioner::on_frame() { transform().set_local_euler_angles({0, kYaw, 0}); }

namespace {

const host::Reflect<Positioner> reflect_positioner = host::Reflect<Positioner>("Positioner");

}  // namespace
