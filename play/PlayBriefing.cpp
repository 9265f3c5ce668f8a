/*
 * Leads the player into play: a tutorial once per group of levels, then the objective dialogue,
 * then the start of the role. A stored flag per group decides whether the tutorial opens or is
 * skipped. Closing the tutorial opens the dialogue, whose OK drives the controller this part
 * belongs to.
 */
#include "play/PlayBriefing.h"

#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "play/PlayController.h"

// The downcast holds only while this object is the base part of a PlayController; on a standalone
// PlayBriefing it would be undefined behaviour.
PlayController& PlayBriefing::hub() { return static_cast<PlayController&>(*this); }

void PlayBriefing::Tutorial_Or_Objective_Dialogue() {
    const int level = host::prefs().get_int(prefs_keys::Level);
    std::string_view key;
    host::GameObject* panel = nullptr;
    if (level >= 1 && level <= 4) {
        key = prefs_keys::tutorial_first;
        panel = Tutorial_First.get();
    } else if (level >= 5 && level <= 20) {
        key = prefs_keys::tutorial;
        panel = Tutorial.get();
    }
    // Outside levels 1 to 20 the key stays empty and no panel changes. Levels 1 to 4 share a key,
    // so after level 1 has shown its tutorial, level 2 goes straight to the objective dialogue.
    if (!key.empty()) {
        if (host::prefs().get_int(key) == 1) {
            scene_ops::show(panel, false);
            scene_ops::show(ObjectiveDialogue, true);
            scene_ops::show(hub().MAinCanvas, false);
        } else {
            // The key is written when the panel opens, not when it is closed.
            scene_ops::show(panel, true);
            host::prefs().set_int(key, 1);
            host::prefs().save();
            scene_ops::show(ObjectiveDialogue, false);
        }
    }
    host::log("Tutorial_Or_Objective_Dialogue");
}

void PlayBriefing::Toturial_Ok_Butten() {
    scene_ops::show(Tutorial, false);
    scene_ops::show(Tutorial_First, false);
    scene_ops::show(ObjectiveDialogue, true);
}

void PlayBriefing::EnableObjectiveOk_Btn(bool val) {
    if (ObjectiveDialogue_Ok_Btn) ObjectiveDialogue_Ok_Btn->interactable = val;
}

void PlayBriefing::ObjectiveDialogueOk_Button_Click() {
    PlayController& hub = this->hub();
    // Undoes the far clip of 2 set when the controller started, which would leave the scene almost
    // undrawn.
    if (host::Camera* camera = hub.fps_camera()) camera->far_clip = 150;
    hub.LevelPositions();
    hub.Current_Role_Activator();
    scene_ops::show(ObjectiveDialogue, false);
    for (const auto& hud : GeneralCanvas_Objects) scene_ops::show(hud, true);
    if (hub.All_Levels) play_events::Play_Started.raise();
    scene_ops::show_object_of(hub.mini_map, true);
    scene_ops::show(JeepMini_Map, true);
    // The role set-up has already faded once; the start of play fades again.
    FadeAnim();
    hub.start_role();
}

void PlayBriefing::FadeAnim() {
    if (host::ClipPlayer* fade = fade_Bg.get()) {
        fade->object().set_active(true);
        // Speed is set each time so that another speed given to the clip earlier does not carry
        // into this fade.
        if (host::Clip* clip = fade->clip("fadeAnimation")) clip->speed = 1;
        fade->play();
    }
    host::log("fadeAnim");
}
