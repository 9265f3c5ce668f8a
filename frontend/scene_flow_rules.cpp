// The front end's part of the scene flow: the boot timer, the menus, the
// level grids, both selection lists and the result screen, with the scenes
// each of them loads.
#include "frontend/BootScreen.h"
#include "frontend/HomeScreen.h"
#include "frontend/LevelGrid.h"
#include "frontend/ResultScreen.h"
#include "frontend/SidearmScreen.h"
#include "frontend/WeaponScreen.h"
#include "game/scene_flow.h"

namespace {

const host::SceneRuleRegistration front_end_flow(
    "front-end scene flow", [](const host::SceneRuleContext& c) {
        using scene_flow::require_scenes;
        require_scenes<BootScreen>(c, {"Home"});
        require_scenes<HomeScreen>(c, {"LevelSelection2"});
        require_scenes<LevelGrid>(c, {"CarChooseScene", "MAinMenu"});
        require_scenes<WeaponScreen>(c, {"GamePlay", "Levels", "Home"});
        require_scenes<SidearmScreen>(
            c, {"LevelSelection2", "FreeMode", "SceneChooseScreen", "CarChooseScene"});
        require_scenes<ResultScreen>(c, {"Home", "GamePlay", "LevelSelection2"});
    });

}  // namespace
