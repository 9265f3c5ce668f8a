#pragma once
// The play controller's endings: each with its message, its delay and the
// outcome saved for the result scene, and the next-objective message.
// One of the parts the play controller (play/PlayController.h) is built from.
//
// Endings have no latch: each starts its own delayed routine, nothing cancels
// one, and the first routine to load "LevelComplet" ends the scene. The
// result scene sees the last "LevelEnd" written before that load.

#include <cstddef>
#include <string_view>

#include "host/audio/audio.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"

class PlayController;

class PlayEndings {
public:
    // Result panel of every ending (inactive). Child 2 holds the failure,
    // time-up and completion text; child 1 the missed-target text.
    host::Ref<host::GameObject> FailDialogue;
    host::SoundClip deathSound;  // the character's death, may be empty

    void LevelFailed();
    void LevelFailedWater();
    void TimesUp();
    void Character_Death();
    void LevelCompleted();
    void NextObjective_Message_Display();

    // Wait 2 s; "LevelEnd" = "GameOver", save, load "LevelComplet".
    host::Routine Delay();
    // Wait 4 s; LevelFailed.
    host::Routine Delay_for_Character_Death();
    // Wait 3 s; hide the objective dialogue.
    host::Routine Delay_for_Message();
    // Wait 2 s; hide the controls, HUD and minimap. Wait 2 s; the completion
    // message, "LevelEnd" = "complete", save. Wait 3 s; load "LevelComplet".
    host::Routine LevelCompleteDelay();

protected:
    // Room for the ending messages, so a level that ends in play does not ask the heap for it.
    void reserve_messages();

private:
    PlayController& hub();
    void set_message(std::size_t child, const char* message);
    void save_outcome(std::string_view outcome);
};
