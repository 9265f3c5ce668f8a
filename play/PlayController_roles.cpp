// The player's placement for the level, the set-up and start of its role at
// the objective's OK, the first-person / third-person view switch and the
// controls toggle. The briefing, pause and endings are in PlayController.cpp.
#include <optional>

#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/world.h"
#include "host/kits/fps_look.h"
#include "host/kits/vehicle_follow_camera.h"
#include "host/store/prefs.h"
#include "host/terrain/terrain.h"
#include "host/ui/camera.h"
#include "play/PlayController.h"
#include "wildlife/LoopWalker.h"

namespace {

using Role = LevelRole;

// The level's start slot in fps_pos and jeep_pos; none leaves the players
// where the scene put them.
std::optional<std::size_t> placement_slot(int level) {
    switch (level) {
        case 5:
        case 9:
        case 17:
            return 0;
        case 6:
        case 10:
        case 18:
            return 1;
        case 7:
        case 13:
            return 2;
        case 8:
        case 14:
            return 3;
        default:
            return std::nullopt;
    }
}

// A marker gives its world position, then (optionally) its world rotation,
// then its rotation angles relative to its own parent.
void place(host::GameObject* who, const host::GameObject* marker, bool world_rotation) {
    if (!who || !marker) return;
    host::Transform& t = who->transform();
    t.set_position(marker->transform().position());
    if (world_rotation) t.set_rotation(marker->transform().rotation());
    t.set_local_euler_angles(marker->transform().local_euler_angles());
}

// A start marker stands on the terrain's base: what is put there is raised by the relief under
// it. A marker beyond every terrain of a scene that has one is said so and left as it is.
void place_on_ground(host::GameObject* who, const host::GameObject* marker) {
    place(who, marker, false);
    if (!who || !marker) return;
    host::World& world = who->scene().world();
    const host::Vec3 at = who->transform().position();
    if (const host::Terrain* terrain = host::terrain_under(world, at.x, at.z)) {
        who->transform().set_position(at + host::Vec3(0, terrain->relief_at(at.x, at.z), 0));
    } else if (!host::terrains_of(world).empty()) {
        host::log("play: the start \"", marker->name(), "\" lies outside the terrain (", at.x, ", ",
                  at.z, "); \"", who->name(), "\" is left at its height");
    }
}

}  // namespace

void PlayController::LevelPositions() {
    const auto slot = placement_slot(host::prefs().get_int(prefs_keys::Level));
    if (!slot) return;
    place_on_ground(Fps_Player.get(), scene_ops::entry(fps_pos, *slot));
    place_on_ground(ThirdpersonPlayer_.get(), scene_ops::entry(fps_pos, *slot));
    place_on_ground(Jeep.get(), scene_ops::entry(jeep_pos, *slot));
}

void PlayController::Current_Role_Activator() {
    const Role role = level_role_.value_or(Role::on_foot);
    if (role == Role::on_foot) {
        SwitchControls();
        scene_ops::show_object_of(SwitchControl_Btn_Btn, true);
        host::log("switccccc");
        return;
    }

    host::GameObject* player = Fps_Player.get();
    if (role == Role::jeep || role == Role::heli) {
        host::GameObject* vehicle = (role == Role::jeep ? JeepMover : Heli_).get();
        scene_ops::show(vehicle, true);
        // Keeps its world placement at this moment, then rides along.
        if (player && vehicle) player->set_parent(vehicle, true);
        if (role == Role::jeep) {
            place(player, JeepMover_Pos.get(), true);
        } else {
            place(player, Heli_Pos.get(), false);
        }
    } else {
        host::scene().set_sky(UnderWater_Sky.name);
        place_on_ground(player, Under_Water_Pos.get());
    }
    scene_ops::show(MAinCanvas, true);
    scene_ops::show(scene_ops::entry(Fps_Objects, 5), false);
    scene_ops::show(scene_ops::entry(Fps_Objects, 6), false);
    if (host::Camera* camera = fps_camera()) {
        host::fps::Look* look = scene_ops::entry(Fps_Objects, 3)->get<host::fps::Look>();
        if (role == Role::heli) {
            camera->far_clip = 2000;
            if (look) look->lower_limit = -40;
        } else if (role == Role::under_water) {
            if (look) look->upper_limit = 35;
        }
        if (look) look->apply();
    }
    scene_ops::show(Cross_Hair_Obj, true);
    FadeAnim();
    // The record's flag that chose the role, which is set.
    switch (role) {
        case Role::jeep:
            host::log("Is_Jeep_On_Way_Level", true);
            break;
        case Role::heli:
            host::log("Is_Heli_Level", true);
            break;
        default:
            host::log("Is_UnderWaterLevel", true);
            break;
    }
}

void PlayController::start_role() {
    auto start_walker = [](const host::Ref<host::GameObject>& vehicle) {
        if (!vehicle) return;
        if (auto* walker = vehicle->get<LoopWalker>()) walker->set_enabled(true);
    };
    // Without a record's role the level plays on foot.
    switch (level_role_.value_or(Role::on_foot)) {
        case Role::jeep:
            start_walker(JeepMover);
            raise_player("fps");
            break;
        case Role::heli:
            start_walker(Heli_);
            raise_player("fps");
            break;
        case Role::under_water:
            scene_ops::show(Jungle_Env, false);
            scene_ops::show(UnderWater_Env, true);
            raise_player("fps");
            if (Managers_Audio) Managers_Audio->stop();
            break;
        case Role::on_foot:
            // The view switch of the role set-up has already raised the event.
            break;
    }
}

void PlayController::SwitchControls() {
    if (Is_Character_Or_FPs) {
        switch_to_character();
    } else {
        switch_to_first_person();
    }
}

namespace {

// The event's text form in the switch log: its handler type once someone listens.
const char* event_text(const host::Event<const std::string&>& event) {
    return event.empty() ? "" : "Player_Info";
}

}  // namespace

void PlayController::switch_to_character() {
    host::GameObject* rig = scene_ops::entry(Character_Objects, 2);
    for (const auto& fps : Fps_Objects) {
        scene_ops::show(fps, false);
        if (ThirdpersonPlayer_ && Fps_Player) {
            ThirdpersonPlayer_->transform().set_position(Fps_Player->transform().position());
            ThirdpersonPlayer_->transform().set_rotation(Fps_Player->transform().rotation());
        }
        if (rig && ThirdpersonPlayer_) {
            rig->transform().set_position(ThirdpersonPlayer_->transform().position());
            rig->transform().set_rotation(ThirdpersonPlayer_->transform().rotation());
        }
    }
    auto* follow = rig ? rig->get<host::vehicle::FollowCamera>() : nullptr;
    for (const auto& character : Character_Objects) {
        scene_ops::show(character, true);
        if (follow) follow->set_enabled(true);
    }
    scene_ops::show(Jeep, true);
    Is_Character_Or_FPs = false;
    if (mini_map) mini_map->follow("chrt");
    if (SwitchControl_Btn) SwitchControl_Btn->sprite = Gun_Image;
    Player_Updated_Info.raise("chrt");
    host::log("info", event_text(Player_Updated_Info));
    scene_ops::show(Cross_Hair_Obj, false);
    FadeAnim();
}

void PlayController::switch_to_first_person() {
    for (const auto& character : Character_Objects) scene_ops::show(character, false);
    for (const auto& fps : Fps_Objects) {
        if (Fps_Player && ThirdpersonPlayer_) {
            const host::Transform& from = ThirdpersonPlayer_->transform();
            Fps_Player->transform().set_position(from.position());
            Fps_Player->transform().set_rotation(from.rotation());
            Fps_Player->transform().set_local_euler_angles(from.local_euler_angles());
        }
        scene_ops::show(fps, true);
    }
    scene_ops::show(Jeep, true);
    Is_Character_Or_FPs = true;
    if (mini_map) mini_map->follow("fps");
    if (SwitchControl_Btn) SwitchControl_Btn->sprite = Character_Image;
    Player_Updated_Info.raise("fps");
    scene_ops::show(Cross_Hair_Obj, true);
    host::log("info", event_text(Player_Updated_Info));
    FadeAnim();
}

void PlayController::Handle_Switch_Controls_Btn(bool val) {
    if (!val) {
        scene_ops::show_object_of(SwitchControl_Btn_Btn, false);
        return;
    }
    // Unlike the role set-up, a missing record does not count as on foot here.
    if (level_role_ == Role::on_foot) scene_ops::show_object_of(SwitchControl_Btn_Btn, true);
}

void PlayController::Hide_Or_Display_Controlls() {
    Controls_On_Off = !Controls_On_Off;
    scene_ops::show(MAinCanvas, Controls_On_Off);
}
