#pragma once
// The hub of the play scene: the briefing (first-visit tutorial, then the
// objective dialogue whose OK starts play), the player's placement and role
// for the level, the first-person / third-person view switch, pause, and
// every ending with its message, its delay and the outcome saved for the
// result scene.
//
// Endings have no latch: each starts its own delayed routine, nothing cancels
// one, and the first routine to load "LevelComplet" ends the scene. The
// result scene sees the last "LevelEnd" written before that load.
//
// The rest of the game reaches it through PlayHub (game/play_hub.h) and hears
// it through play_events (game/play_events.h).

#include <optional>
#include <string>
#include <vector>

#include "game/play_events.h"
#include "game/play_hub.h"
#include "host/animation/animation.h"
#include "host/audio/audio.h"
#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"
#include "host/core/routine.h"
#include "host/ui/minimap.h"
#include "host/ui/ui.h"

namespace host {
class Camera;
}

class PlayController : public PlayHub {
public:
    host::Ref<host::GameObject> PauseDialogue;  // pause panel (inactive)
    host::Ref<host::GameObject> MAinCanvas;     // on-screen play controls
    host::Ref<host::GameObject> GeneralCanvas;  // general play canvas
    // Objective panel (inactive). Child 1 is hidden for the next-objective
    // message; child 0's child 1 holds that message's text.
    host::Ref<host::GameObject> ObjectiveDialogue;
    host::Ref<host::Button> ObjectiveDialogue_Ok_Btn;  // usable once the objective is typed
    // Result panel of every ending (inactive). Child 2 holds the failure,
    // time-up and completion text; child 1 the missed-target text.
    host::Ref<host::GameObject> FailDialogue;
    host::Ref<host::GameObject> Tutorial;        // tutorial of levels 5 to 20 (inactive)
    host::Ref<host::GameObject> Tutorial_First;  // tutorial of levels 1 to 4 (inactive)
    std::vector<host::Ref<host::GameObject>> GeneralCanvas_Objects;  // the HUD
    // The first-person set (>= 7): entry 3 holds the first-person camera and
    // look; entries 5 and 6 are hidden in the vehicle and underwater roles.
    std::vector<host::Ref<host::GameObject>> Fps_Objects;
    // The third-person set (>= 4): entry 2 is the camera rig with the follow
    // camera; entry 3 is hidden with the controls.
    std::vector<host::Ref<host::GameObject>> Character_Objects;
    host::Ref<host::GameObject> Jeep;                  // the drivable jeep
    host::Ref<host::ClipPlayer> fade_Bg;               // fade overlay, clip "fadeAnimation"
    host::Ref<host::GameObject> Fps_Player;            // root of the first-person player
    host::Ref<host::GameObject> ThirdpersonPlayer_;    // the character; state machine trigger "die"
    host::Ref<host::GameObject> JeepMover;             // the route jeep with its walker (inactive)
    host::Ref<host::GameObject> Heli_;                 // the helicopter with its walker (inactive)
    host::Ref<host::GameObject> JeepMover_Pos;         // seat on the route jeep
    host::Ref<host::GameObject> Under_Water_Pos;       // underwater start
    host::Ref<host::GameObject> Heli_Pos;              // seat in the helicopter
    std::vector<host::Ref<host::GameObject>> fps_pos;  // on-foot start slots 0..3
    std::vector<host::Ref<host::GameObject>> jeep_pos;  // drivable-jeep start slots 0..3
    host::Ref<host::Image> SwitchControl_Btn;     // image of the view switch button (inactive)
    host::Sprite Gun_Image;                       // switch icon while the character is active
    host::Sprite Character_Image;                 // switch icon while first person is active
    host::Ref<host::GameObject> JeepMini_Map;     // minimap panel shown at play start
    host::Ref<host::Minimap> mini_map;            // the minimap overlay; follows "fps"/"chrt"
    host::Ref<host::GameObject> All_Levels;       // the hunt tally's object, may be empty
    host::Ref<host::GameObject> Cross_Hair_Obj;   // found by name at start, may be absent
    host::Ref<host::GameObject> Jungle_Env;       // land environment
    host::Ref<host::GameObject> UnderWater_Env;   // underwater environment (inactive)
    host::Material UnderWater_Sky;                // sky of underwater levels
    host::SoundClip deathSound;                   // the character's death, may be empty
    host::Ref<host::SoundSource> Managers_Audio;  // stopped when an underwater level starts
    bool Is_Character_Or_FPs = false;             // true while the first-person view is active

    // Briefing.
    void Tutorial_Or_Objective_Dialogue() override;
    void Toturial_Ok_Butten();
    void EnableObjectiveOk_Btn(bool val) override;
    void ObjectiveDialogueOk_Button_Click();
    void FadeAnim();
    // Pause and leaving.
    void PauseAction();
    void Resume();
    void Refresh();
    void LoadHome();
    void HideAllControls();
    // Endings.
    void LevelFailed() override;
    void LevelFailedWater();
    void TimesUp() override;
    void Character_Death() override;
    void LevelCompleted() override;
    void NextObjective_Message_Display();
    // Placement, roles and the view switch.
    void Take_Level_Role(LevelRole role) override { level_role_ = role; }
    std::optional<LevelRole> level_role() const override { return level_role_; }
    const host::GameObject* tally_object() const override { return All_Levels.get(); }
    bool briefing_shown() const override {
        return ObjectiveDialogue && ObjectiveDialogue->active_in_hierarchy();
    }
    void LevelPositions();
    void Current_Role_Activator();
    void SwitchControls();
    void Handle_Switch_Controls_Btn(bool val);
    void Hide_Or_Display_Controlls();

    // Wait 2 s; "LevelEnd" = "GameOver", save, load "LevelComplet".
    host::Routine Delay();
    // Wait 4 s; LevelFailed.
    host::Routine Delay_for_Character_Death();
    // Wait 3 s; hide the objective dialogue.
    host::Routine Delay_for_Message();
    // Wait 2 s; hide the controls, HUD and minimap. Wait 2 s; the completion
    // message, "LevelEnd" = "complete", save. Wait 3 s; load "LevelComplet".
    host::Routine LevelCompleteDelay();

    host::Button* switch_button() const { return SwitchControl_Btn_Btn.get(); }
    bool controls_shown() const { return Controls_On_Off; }

protected:
    void on_create() override;
    void on_start() override;

private:
    // The camera on Fps_Objects entry 3 or one of its descendants, if any.
    host::Camera* fps_camera() const;
    void set_message(std::size_t child, const char* message);
    void save_outcome(std::string_view outcome);
    void raise_player(const char* key);
    // The last step of the OK: the route walker, the underwater world or
    // nothing more, by the role.
    void start_role();
    void switch_to_character();
    void switch_to_first_person();

    host::Ref<host::Button> SwitchControl_Btn_Btn;  // the button beside SwitchControl_Btn
    bool Controls_On_Off = false;                   // whether the controls toggle last showed them
    std::optional<LevelRole> level_role_;           // none until a record hands its role

    static const host::Reflect<PlayController> registration;
};
