#include "objectives/LevelObjectives.h"

#include "host/scene/reflect.h"

namespace {

const host::Reflect<LevelObjectives> reflect_level_objectives =
    host::Reflect<LevelObjectives>("LevelObjectives");

}  // namespace
