#pragma once
// The play controller's briefing: the first-visit tutorial, then the
// objective dialogue whose OK starts play, and the fade that marks each step.
// One of the parts the play controller (play/PlayController.h) is built from.

#include <vector>

#include "host/animation/animation.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/ui/ui.h"

class PlayController;

class PlayBriefing {
public:
    // Objective panel (inactive). Child 1 is hidden for the next-objective
    // message; child 0's child 1 holds that message's text.
    host::Ref<host::GameObject> ObjectiveDialogue;
    host::Ref<host::Button> ObjectiveDialogue_Ok_Btn;  // usable once the objective is typed
    host::Ref<host::GameObject> Tutorial;              // tutorial of levels 5 to 20 (inactive)
    host::Ref<host::GameObject> Tutorial_First;        // tutorial of levels 1 to 4 (inactive)
    std::vector<host::Ref<host::GameObject>> GeneralCanvas_Objects;  // the HUD
    host::Ref<host::ClipPlayer> fade_Bg;       // fade overlay, clip "fadeAnimation"
    host::Ref<host::GameObject> JeepMini_Map;  // minimap panel shown at play start

    void Tutorial_Or_Objective_Dialogue();
    void Toturial_Ok_Butten();
    void EnableObjectiveOk_Btn(bool val);
    // Places the player, sets the role up, shows the HUD and the minimap,
    // starts the tally's part and then the role itself.
    void ObjectiveDialogueOk_Button_Click();
    void FadeAnim();

    bool briefing_shown() const {
        return ObjectiveDialogue && ObjectiveDialogue->active_in_hierarchy();
    }

private:
    PlayController& hub();
};
