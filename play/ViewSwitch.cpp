/*
 * Swaps the play scene between the first-person set and the third-person character. A switch hides
 * one set, moves the incoming player to where the outgoing one stood, shows the other set, then
 * updates the button icon, the minimap, the event's listeners and the crosshair before the fade.
 * Is_Character_Or_FPs records the active view and picks the direction of the next switch. The
 * players, the jeep and the canvas belong to the other parts of the controller and are reached
 * through hub().
 */
#include "play/ViewSwitch.h"

#include <string_view>

#include "game/play_events.h"
#include "game/scene_ops.h"
#include "host/core/check.h"
#include "host/core/log.h"
#include "host/kits/vehicle_follow_camera.h"
#include "host/ui/camera.h"
#include "play/PlayController.h"

// The downcast holds only while this object is a base of a PlayController; a ViewSwitch created on
// its own must not call it.
PlayController& ViewSwitch::hub() { return static_cast<PlayController&>(*this); }

host::Camera* ViewSwitch::fps_camera() const {
    host::GameObject* holder = scene_ops::entry(Fps_Objects, 3);
    return holder ? holder->get_in_children<host::Camera>() : nullptr;
}

void ViewSwitch::raise_player(const char* key) {
    // The listeners know these two players only.
    HUNT_ASSERT(std::string_view(key) == "fps" || std::string_view(key) == "chrt",
                "the player-view event names \"fps\" or \"chrt\"");
    // Listeners hear of the change before the minimap turns; the two switch methods below do it
    // the other way round.
    play_events::Player_Updated_Info.raise(key);
    if (mini_map) mini_map->follow(key);
}

void ViewSwitch::SwitchControls() {
    if (Is_Character_Or_FPs) {
        switch_to_character();
    } else {
        switch_to_first_person();
    }
}

namespace {

// The event's text form in the switch log: its handler type once someone listens.
const char* event_text(const host::Event<const std::string&>& event) {
    // With no listener the log gets an empty text.
    return event.empty() ? "" : "Player_Info";
}

}  // namespace

void ViewSwitch::switch_to_character() {
    PlayController& hub = this->hub();
    host::GameObject* rig = scene_ops::entry(Character_Objects, 2);
    for (const auto& fps : Fps_Objects) {
        scene_ops::show(fps, false);
        if (hub.ThirdpersonPlayer_ && hub.Fps_Player) {
            // The character takes the first-person pose before the rig copies the character's, so
            // the camera starts from the new place and not from where the character last stood.
            hub.ThirdpersonPlayer_->transform().set_position(
                hub.Fps_Player->transform().position());
            hub.ThirdpersonPlayer_->transform().set_rotation(
                hub.Fps_Player->transform().rotation());
        }
        if (rig && hub.ThirdpersonPlayer_) {
            rig->transform().set_position(hub.ThirdpersonPlayer_->transform().position());
            rig->transform().set_rotation(hub.ThirdpersonPlayer_->transform().rotation());
        }
    }
    auto* follow = rig ? rig->get<host::vehicle::FollowCamera>() : nullptr;
    for (const auto& character : Character_Objects) {
        scene_ops::show(character, true);
        if (follow) follow->set_enabled(true);
    }
    scene_ops::show(hub.Jeep, true);
    Is_Character_Or_FPs = false;
    if (mini_map) mini_map->follow("chrt");
    // The icon shows the view a press leads to, hence the gun while the character is active.
    if (SwitchControl_Btn) SwitchControl_Btn->sprite = Gun_Image;
    play_events::Player_Updated_Info.raise("chrt");
    host::log("info", event_text(play_events::Player_Updated_Info));
    scene_ops::show(Cross_Hair_Obj, false);
    hub.FadeAnim();
}

void ViewSwitch::switch_to_first_person() {
    PlayController& hub = this->hub();
    for (const auto& character : Character_Objects) scene_ops::show(character, false);
    for (const auto& fps : Fps_Objects) {
        if (hub.Fps_Player && hub.ThirdpersonPlayer_) {
            const host::Transform& from = hub.ThirdpersonPlayer_->transform();
            hub.Fps_Player->transform().set_position(from.position());
            hub.Fps_Player->transform().set_rotation(from.rotation());
            // Written after the world rotation, so the local angles have the last word on the
            // orientation.
            hub.Fps_Player->transform().set_local_euler_angles(from.local_euler_angles());
        }
        scene_ops::show(fps, true);
    }
    scene_ops::show(hub.Jeep, true);
    Is_Character_Or_FPs = true;
    if (mini_map) mini_map->follow("fps");
    if (SwitchControl_Btn) SwitchControl_Btn->sprite = Character_Image;
    play_events::Player_Updated_Info.raise("fps");
    scene_ops::show(Cross_Hair_Obj, true);
    host::log("info", event_text(play_events::Player_Updated_Info));
    hub.FadeAnim();
}

// Hiding works in every role, while showing takes effect only on foot; in other roles a true
// leaves the button as it is.
void ViewSwitch::Handle_Switch_Controls_Btn(bool val) {
    if (!val) {
        scene_ops::show_object_of(SwitchControl_Btn_Btn, false);
        return;
    }
    // Unlike the role set-up, a missing record does not count as on foot here.
    if (hub().level_role() == LevelRole::on_foot)
        scene_ops::show_object_of(SwitchControl_Btn_Btn, true);
}

void ViewSwitch::Hide_Or_Display_Controlls() {
    // The flag starts false, so the first call shows the canvas and the second hides it.
    Controls_On_Off = !Controls_On_Off;
    scene_ops::show(hub().MAinCanvas, Controls_On_Off);
}
