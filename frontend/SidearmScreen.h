#pragma once
// The alternative selection list: steps through entries without unlock
// buttons, offers lock dialogues for entries 1 and 2, and saves the chosen
// entry's name before going on to the level grid.

#include <vector>

#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"

class SidearmScreen : public host::Component {
public:
    host::SoundClip clickSound;                        // read by nothing
    std::vector<host::Ref<host::GameObject>> entries;  // the entries, one shown at a time
    host::Ref<host::GameObject> Loading_image;         // loading overlay
    host::Ref<host::GameObject> ObjectiveDialogue;     // read by nothing
    host::Ref<host::GameObject> main_canvas;           // read by nothing
    host::Ref<host::GameObject> Btn1;                  // read by nothing
    host::Ref<host::GameObject> Btn2;                  // read by nothing
    host::Ref<host::GameObject> first_lock_dialogue;   // lock dialogue of entry 1
    host::Ref<host::GameObject> second_lock_dialogue;  // lock dialogue of entry 2
    host::Ref<host::GameObject> LockDialogues_Btn;     // hidden on every step

    // Steps forward; past the last entry the list starts again at the first.
    void Next_SwitchCar();
    // Steps back; at the first entry nothing happens at all.
    void Previous_SwitchCar();
    // Saves the shown entry's name (no lock state consulted) and loads the level grid 0.5 s later.
    void Play_Btn_Selection();
    // Shows the lock dialogue of entry 1 or 2 while that entry is locked.
    void LockDialogue_Btn();
    // Shows both lock dialogues.
    void Cancel_Btn();
    // Show Loading_image and load "FreeMode" / "SceneChooseScreen".
    void Goes_Free_Mode();
    void Goes_Career_Mode();
    // The way back every screen has: loads the weapon screen ("CarChooseScene"),
    // the screen whose modes button leads here.
    void Back_Btn();

    int current_index() const { return shown_index; }

protected:
    void on_create() override;
    void on_start() override;

private:
    // Waits 0.5 s of scaled game time, then loads "LevelSelection2".
    host::Routine DelayForAdd();
    void hide_dialogues();

    int shown_index = 0;  // position of the shown entry, 0-based
};
