/*
 * Registers each of the three doubles, with its one operation, under a fixed type name while
 * static objects are initialised, so callers that know an operation by name can reach it before
 * the first test runs.
 */
#include "support/game_doubles.h"

#include "host/core/reflect.h"

namespace test_support {
namespace {

const host::Reflect<PlayControllerDouble> reflect_play_controller_double =
    host::Reflect<PlayControllerDouble>("PlayControllerDouble")
        .op("Handle_Switch_Controls_Btn", &PlayControllerDouble::Handle_Switch_Controls_Btn);

const host::Reflect<TallyDouble> reflect_tally_double =
    host::Reflect<TallyDouble>("TallyDouble").op("Play_DeathSound", &TallyDouble::Play_DeathSound);

const host::Reflect<AnimalHealthDouble> reflect_animal_health_double =
    host::Reflect<AnimalHealthDouble>("AnimalHealthDouble")
        .op("HealthStatus", &AnimalHealthDouble::HealthStatus);

}  // namespace
}  // namespace test_support
