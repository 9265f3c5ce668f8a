/*
 * Registers the empty component by name, with no fields or operations.
 */
#include "objectives/LevelObjectives.h"

#include "host/core/reflect.h"

namespace {

const host::Reflect<LevelObjectives> reflect_level_objectives =
    host::Reflect<LevelObjectives>("LevelObjectives");

}  // namespace
