/*
 * Resets the time scale when the menu is created and, on play, switches on the loading overlay and
 * asks for the level grid.
 */
#include "frontend/MainMenu_.h"

#include "game/scene_ops.h"
#include "host/core/reflect.h"
#include "host/core/world.h"

void MainMenu_::on_create() { host::world().set_time_scale(1); }

void MainMenu_::PlayButton_OnClickListener() {
    // Comes before the load request, so the overlay is already active when the scene change is
    // asked for.
    scene_ops::show(loading_, true);
    host::world().load_scene("LevelSelection2");
}

namespace {

// clang-format off
const host::Reflect<MainMenu_> reflect_main_menu =
    host::Reflect<MainMenu_>("MainMenu_")
        .field("loading_", &MainMenu_::loading_).required()
        .op("PlayButton_OnClickListener", &MainMenu_::PlayButton_OnClickListener)
        .op("MoreButton_OnClickListener", &MainMenu_::MoreButton_OnClickListener)
        .op("SendFeedbackMail", &MainMenu_::SendFeedbackMail);
// clang-format on

}  // namespace
