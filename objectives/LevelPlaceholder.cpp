/*
 * Registers the empty placeholder component under the name "LevelObjectives".
 */
#include "objectives/LevelPlaceholder.h"

#include "host/core/reflect.h"

namespace {

const host::Reflect<LevelPlaceholder> reflect_level_objectives =
    host::Reflect<LevelPlaceholder>("LevelObjectives");

}  // namespace
