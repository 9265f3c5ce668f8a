/*
 * Restores normal time on creation and turns a press of the play button into a scene change.
 */
#include "frontend/HomeScreen.h"

#include "game/scene_ops.h"
#include "host/core/reflect.h"
#include "host/core/world.h"

void HomeScreen::on_create() { host::world().set_time_scale(1); }

void HomeScreen::PlayButton_OnClickListener() {
    // Raised before the load is requested, so the overlay is already up when the scene change
    // begins.
    scene_ops::show(loading_, true);
    host::world().load_scene("LevelSelection2");
}

namespace {

// clang-format off
const host::Reflect<HomeScreen> reflect_main_menu =
    host::Reflect<HomeScreen>("MainMenu_")
        .field("loading_", &HomeScreen::loading_).required()
        .op("PlayButton_OnClickListener", &HomeScreen::PlayButton_OnClickListener)
        .op("MoreButton_OnClickListener", &HomeScreen::MoreButton_OnClickListener)
        .op("SendFeedbackMail", &HomeScreen::SendFeedbackMail);
// clang-format on

}  // namespace
