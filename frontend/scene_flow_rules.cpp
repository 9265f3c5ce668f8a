// The front end's part of the scene flow: the boot timer, the menus, the
// level grids, both selection lists and the result screen, with the scenes
// each of them loads.
#include "frontend/CarSelectionScript.h"
#include "frontend/CarSelectionScript1.h"
#include "frontend/LevelCompleteScript.h"
#include "frontend/Loading.h"
#include "frontend/MainMenu_.h"
#include "frontend/MissionSelection.h"
#include "game/scene_flow.h"

namespace {

const host::SceneRuleRegistration front_end_flow(
    "front-end scene flow", [](const host::SceneRuleContext& c) {
        using scene_flow::require_scenes;
        require_scenes<Loading>(c, {"Home"});
        require_scenes<MainMenu_>(c, {"LevelSelection2"});
        require_scenes<MissionSelection>(c, {"CarChooseScene", "MAinMenu"});
        require_scenes<CarSelectionScript>(c, {"GamePlay", "Levels", "Home"});
        require_scenes<CarSelectionScript1>(
            c, {"LevelSelection2", "FreeMode", "SceneChooseScreen", "CarChooseScene"});
        require_scenes<LevelCompleteScript>(c, {"Home", "GamePlay", "LevelSelection2"});
    });

}  // namespace
