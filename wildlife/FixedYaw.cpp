/*
 * Rewrites the whole local rotation each frame, so pitch and roll stay zero.
 */
#include "wildlife/FixedYaw.h"

#include "host/core/object.h"
#include "host/core/reflect.h"

void FixedYaw::on_frame() { transform().set_local_euler_angles({0, kYaw, 0}); }

namespace {

const host::Reflect<FixedYaw> reflect_positioner = host::Reflect<FixedYaw>("Positioner");

}  // namespace
