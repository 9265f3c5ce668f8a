// Designer rule for the menus' click sounds: the level grid and the weapon
// screen play them on the main camera's sound source, so a scene holding
// either needs an active object tagged "MainCamera" with a Camera and a
// SoundSource, or every click is silently skipped.
#include <string>

#include "frontend/LevelGrid.h"
#include "frontend/WeaponScreen.h"
#include "host/audio/audio.h"
#include "host/scene/scene_files.h"
#include "host/ui/camera.h"

namespace {

bool has_sounding_main_camera(const host::Scene& scene) {
    for (const host::GameObject* o : scene.find_all_with_tag("MainCamera")) {
        if (o->get<host::Camera>() && o->get<host::SoundSource>()) return true;
    }
    return false;
}

template <class T>
void require_camera(const host::SceneRuleContext& c, const T* screen, const char* type) {
    if (!screen || has_sounding_main_camera(c.scene)) return;
    c.report(&screen->object(), type,
             "plays its click sound on the main camera, but no active object tagged "
             "\"MainCamera\" carries a Camera and a SoundSource");
}

const host::SceneRuleRegistration main_camera_clicks(
    "main camera for click sounds", [](const host::SceneRuleContext& c) {
        require_camera(c, c.scene.find_first_including_inactive<LevelGrid>(), "MissionSelection");
        require_camera(c, c.scene.find_first_including_inactive<WeaponScreen>(),
                       "CarSelectionScript");
    });

}  // namespace
