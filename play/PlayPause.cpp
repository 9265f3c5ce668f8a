/*
 * Stops and restarts the world's time around the pause panel, leaves for another scene, and hides
 * the controls for the endings.
 */
#include "play/PlayPause.h"

#include "game/scene_ops.h"
#include "host/core/world.h"
#include "play/PlayController.h"

PlayController& PlayPause::hub() { return static_cast<PlayController&>(*this); }

void PlayPause::PauseAction() {
    host::world().set_time_scale(0);
    scene_ops::show(PauseDialogue, true);
}

void PlayPause::Resume() {
    host::world().set_time_scale(1);
    scene_ops::show(PauseDialogue, false);
}

void PlayPause::Refresh() {
    // PauseAction leaves the scale at 0, so it goes back to 1 before the load.
    host::world().set_time_scale(1);
    host::world().load_scene("GamePlay");
}

void PlayPause::LoadHome() {
    host::world().set_time_scale(1);
    host::world().load_scene("Home");
}

void PlayPause::HideAllControls() {
    scene_ops::show(MAinCanvas, false);
    scene_ops::show(GeneralCanvas, false);
    scene_ops::show(scene_ops::entry(hub().Character_Objects, 3), false);
}
