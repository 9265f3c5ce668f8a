#pragma once
// The play controller's view switch: the first-person set or the third-person
// character, the switch button's icon, the minimap and the player-view event
// following the active one, and the controls toggle.
// One of the parts the play controller (play/PlayController.h) is built from.

#include <vector>

#include "host/core/assets.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/ui/minimap.h"
#include "host/ui/ui.h"

namespace host {
class Camera;
}

class PlayController;

class ViewSwitch {
public:
    // The first-person set (>= 7): entry 3 holds the first-person camera and
    // look; entries 5 and 6 are hidden in the vehicle and underwater roles.
    std::vector<host::Ref<host::GameObject>> Fps_Objects;
    // The third-person set (>= 4): entry 2 is the camera rig with the follow
    // camera; entry 3 is hidden with the controls.
    std::vector<host::Ref<host::GameObject>> Character_Objects;
    host::Ref<host::Image> SwitchControl_Btn;    // image of the view switch button (inactive)
    host::Sprite Gun_Image;                      // switch icon while the character is active
    host::Sprite Character_Image;                // switch icon while first person is active
    host::Ref<host::Minimap> mini_map;           // the minimap overlay; follows "fps"/"chrt"
    host::Ref<host::GameObject> Cross_Hair_Obj;  // found by name at start, may be absent
    bool Is_Character_Or_FPs = false;            // true while the first-person view is active

    void SwitchControls();
    void Handle_Switch_Controls_Btn(bool val);
    void Hide_Or_Display_Controlls();

    host::Button* switch_button() const { return SwitchControl_Btn_Btn.get(); }
    bool controls_shown() const { return Controls_On_Off; }

protected:
    // The camera on Fps_Objects entry 3 or one of its descendants, if any.
    host::Camera* fps_camera() const;
    // Raises the player-view event and points the minimap at the same player.
    void raise_player(const char* key);

    host::Ref<host::Button> SwitchControl_Btn_Btn;  // the button beside SwitchControl_Btn
    bool Controls_On_Off = false;                   // whether the controls toggle last showed them

private:
    PlayController& hub();
    void switch_to_character();
    void switch_to_first_person();
};
