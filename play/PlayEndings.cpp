/*
 * Carries a level from its ending to the result scene. An ending shows its message on the shared
 * FailDialogue or, for a death, first plays the animation and sound, then leaves the rest to a
 * routine run on the controller. The routine waits, writes the outcome to the prefs and only then
 * loads "LevelComplet", so the result scene finds it stored. Controls, minimap and player are
 * reached through hub().
 */
#include "play/PlayEndings.h"

#include <algorithm>
#include <cstring>

#include "game/play_events.h"
#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/animation/animation.h"
#include "host/core/check.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "play/PlayController.h"

using play_events::kFailedMessage;
using play_events::kMissedMessage;
using play_events::Level_End;

// The cast is unchecked: it holds only while this object is the PlayEndings base of a
// PlayController.
PlayController& PlayEndings::hub() { return static_cast<PlayController&>(*this); }

// Sizes the texts under children 1 and 2 for the longer of the two failure messages, so either
// fits in either place. A missing panel, child or text is skipped.
void PlayEndings::reserve_messages() {
    for (std::size_t child : {1, 2}) {
        host::GameObject* holder = FailDialogue ? FailDialogue->child_or_null(child) : nullptr;
        host::Text* text = holder ? holder->get_in_children<host::Text>() : nullptr;
        if (text)
            text->text.reserve(std::max(std::strlen(kFailedMessage), std::strlen(kMissedMessage)));
    }
}

// Without the panel, the child or its Text the message is dropped and the ending still runs on.
void PlayEndings::set_message(std::size_t child, const char* message) {
    // The registration checks a Text under children 1 and 2 only.
    HUNT_ASSERT(child == 1 || child == 2,
                "an ending's message goes under FailDialogue's child 1 or 2");
    host::GameObject* holder = FailDialogue ? FailDialogue->child_or_null(child) : nullptr;
    host::Text* text = holder ? holder->get_in_children<host::Text>() : nullptr;
    if (text) text->text = message;
}

void PlayEndings::save_outcome(std::string_view outcome) {
    host::prefs().set_string(prefs_keys::LevelEnd, outcome);
    // A lost level is a turn of the progress, made safe from a power cut here; a completed one
    // is synced by the result screen with its unlock and coins, a moment later.
    if (outcome == prefs_values::GameOver) {
        host::prefs().save_and_sync();
    } else {
        host::prefs().save();
    }
}

void PlayEndings::LevelFailed() {
    hub().HideAllControls();
    scene_ops::show(FailDialogue, true);
    set_message(2, kFailedMessage);
    hub().start_routine(Delay());
    Level_End = true;
}

// Uses child 1 for its text, and hides only the play controls and the minimap where LevelFailed
// calls HideAllControls.
void PlayEndings::LevelFailedWater() {
    PlayController& hub = this->hub();
    scene_ops::show(hub.MAinCanvas, false);
    scene_ops::show_object_of(hub.mini_map, false);
    scene_ops::show(FailDialogue, true);
    set_message(1, kMissedMessage);
    hub.start_routine(Delay());
}

void PlayEndings::TimesUp() {
    hub().HideAllControls();
    scene_ops::show(FailDialogue, true);
    set_message(2, "Time's Up");
    Level_End = true;
    hub().start_routine(Delay());
}

// Starts the death only: the panel and Level_End wait for LevelFailed, 4 s later, whose own 2 s
// delay follows, so the scene loads about 6 s after this call.
void PlayEndings::Character_Death() {
    PlayController& hub = this->hub();
    if (hub.ThirdpersonPlayer_) {
        if (auto* animator = hub.ThirdpersonPlayer_->get<host::StateMachine>()) {
            animator->set_trigger("die");
        }
    }
    hub.HideAllControls();
    // The clip plays from the sound source on the hunt tally's object, so without that object or
    // source the death is silent.
    if (deathSound && hub.All_Levels) {
        if (auto* source = hub.All_Levels->get<host::SoundSource>()) {
            source->play_one_shot(deathSound);
        }
    }
    hub.start_routine(Delay_for_Character_Death());
}

// Level_End is raised and the view switch taken away at once, while the other controls stay for
// the routine to hide. The load comes after 2 + 2 + 3 = 7 s.
void PlayEndings::LevelCompleted() {
    PlayController& hub = this->hub();
    Level_End = true;
    scene_ops::show_object_of(hub.SwitchControl_Btn, false);
    if (hub.SwitchControl_Btn) hub.SwitchControl_Btn->set_enabled(false);
    if (hub.SwitchControl_Btn_Btn) hub.SwitchControl_Btn_Btn->set_enabled(false);
    hub.start_routine(LevelCompleteDelay());
}

void PlayEndings::NextObjective_Message_Display() {
    host::GameObject* dialogue = hub().ObjectiveDialogue.get();
    if (!dialogue) return;
    dialogue->set_active(true);
    if (host::GameObject* hidden = dialogue->child_or_null(1)) hidden->set_active(false);
    // The text sits two levels down: child 0 of the dialogue, then that panel's child 1. The
    // dialogue's own child 1 is the part hidden above.
    host::GameObject* panel = dialogue->child_or_null(0);
    host::GameObject* holder = panel ? panel->child_or_null(1) : nullptr;
    if (auto* text = holder ? holder->get_in_children<host::Text>() : nullptr) {
        text->text = "-> Drive Ambulance To Hospital!!!";
    }
    hub().start_routine(Delay_for_Message());
}

host::Routine PlayEndings::Delay() {
    co_await host::wait(2);
    save_outcome(prefs_values::GameOver);
    host::world().load_scene("LevelComplet");
}

host::Routine PlayEndings::Delay_for_Character_Death() {
    co_await host::wait(4);
    // Through the controller: a stand-in that counts the failure hears this one too.
    hub().LevelFailed();
}

host::Routine PlayEndings::Delay_for_Message() {
    co_await host::wait(3);
    scene_ops::show(hub().ObjectiveDialogue, false);
}

host::Routine PlayEndings::LevelCompleteDelay() {
    PlayController& hub = this->hub();
    co_await host::wait(2);
    scene_ops::show(hub.MAinCanvas, false);
    for (const auto& hud : hub.GeneralCanvas_Objects) scene_ops::show(hud, false);
    scene_ops::show_object_of(hub.mini_map, false);
    co_await host::wait(2);
    scene_ops::show(FailDialogue, true);
    set_message(2, "Mission Completed!!!");
    save_outcome(prefs_values::complete);
    co_await host::wait(3);
    host::world().load_scene("LevelComplet");
}
