/*
 * Copies orientation from two physics wheels to the visible tyres and leaves positions alone, so
 * one wheel stands in for each list of tyres.
 */
#include "player/TyreFollower.h"

#include "host/core/object.h"
#include "host/core/reflect.h"

void TyreFollower::on_physics_step() {
    // The world rotation is read once per list, so its tyres get the same value whatever their
    // parents are; an empty list is simply skipped.
    const host::Quat front = Rotation_tyre_F->transform().rotation();
    for (auto& tyre : FrontTyres) tyre->transform().set_rotation(front);
    const host::Quat rear = Rotation_tyre_R->transform().rotation();
    for (auto& tyre : BackTyres) tyre->transform().set_rotation(rear);
}

namespace {
using T = TyreFollower;
// The registered name differs from the class name, so renaming the class leaves it unchanged.
const host::Reflect<T> reflect_tyre_relate_move = host::Reflect<T>("Tyre_RelateMove")
                                                      .field("Rotation_tyre_F", &T::Rotation_tyre_F)
                                                      .required()
                                                      .field("Rotation_tyre_R", &T::Rotation_tyre_R)
                                                      .required()
                                                      .field("FrontTyres", &T::FrontTyres)
                                                      .required()
                                                      .field("BackTyres", &T::BackTyres)
                                                      .required();
}  // namespace
