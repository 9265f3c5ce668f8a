// The play scene's part of the scene flow: the restart, home and result
// scenes its endings and pause buttons load.
#include "game/scene_flow.h"
#include "play/PlayController.h"

namespace {

const host::SceneRuleRegistration play_flow("play scene flow", [](const host::SceneRuleContext& c) {
    scene_flow::require_scenes<PlayController>(c, {"GamePlay", "Home", "LevelComplet"});
});

}  // namespace
