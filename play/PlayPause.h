#pragma once
// The play controller's pause and leaving: the pause panel stops scaled time,
// restart and home load their scenes at full speed again, and the controls
// can be hidden for an ending. One of the parts the play controller
// (play/PlayController.h) is built from.

#include "host/core/object.h"
#include "host/core/ref.h"

class PlayController;

class PlayPause {
public:
    host::Ref<host::GameObject> PauseDialogue;  // pause panel (inactive)
    host::Ref<host::GameObject> MAinCanvas;     // on-screen play controls
    host::Ref<host::GameObject> GeneralCanvas;  // general play canvas

    void PauseAction();
    void Resume();
    void Refresh();
    void LoadHome();
    // The controls, the general canvas and the character's controls (entry 3).
    void HideAllControls();

private:
    PlayController& hub();
};
