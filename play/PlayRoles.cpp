#include "play/PlayRoles.h"

#include <optional>

#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/check.h"
#include "host/core/log.h"
#include "host/core/world.h"
#include "host/kits/fps_look.h"
#include "host/navigation/route_walker.h"
#include "host/store/prefs.h"
#include "host/terrain/terrain.h"
#include "host/ui/camera.h"
#include "play/PlayController.h"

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

PlayController& PlayRoles::hub() { return static_cast<PlayController&>(*this); }

void PlayRoles::LevelPositions() {
    const auto slot = placement_slot(host::prefs().get_int(prefs_keys::Level));
    if (!slot) return;
    HUNT_ASSERT(*slot < kStartSlots,
                "a level's start slot lies past the slots fps_pos and jeep_pos register");
    place_on_ground(Fps_Player.get(), scene_ops::entry(fps_pos, *slot));
    place_on_ground(ThirdpersonPlayer_.get(), scene_ops::entry(fps_pos, *slot));
    place_on_ground(Jeep.get(), scene_ops::entry(jeep_pos, *slot));
}

void PlayRoles::Current_Role_Activator() {
    PlayController& hub = this->hub();
    const Role role = level_role_.value_or(Role::on_foot);
    if (role == Role::on_foot) {
        hub.SwitchControls();
        scene_ops::show_object_of(hub.SwitchControl_Btn_Btn, true);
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
    scene_ops::show(hub.MAinCanvas, true);
    scene_ops::show(scene_ops::entry(hub.Fps_Objects, 5), false);
    scene_ops::show(scene_ops::entry(hub.Fps_Objects, 6), false);
    if (host::Camera* camera = hub.fps_camera()) {
        host::GameObject* holder = scene_ops::entry(hub.Fps_Objects, 3);
        HUNT_ASSERT(holder,
                    "the first-person camera was found on Fps_Objects entry 3, which is gone");
        host::fps::Look* look = holder->get<host::fps::Look>();
        if (role == Role::heli) {
            camera->far_clip = 2000;
            if (look) look->lower_limit = -40;
        } else if (role == Role::under_water) {
            if (look) look->upper_limit = 35;
        }
        if (look) look->apply();
    }
    scene_ops::show(hub.Cross_Hair_Obj, true);
    hub.FadeAnim();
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

void PlayRoles::start_role() {
    auto start_walker = [](const host::Ref<host::GameObject>& vehicle) {
        if (!vehicle) return;
        if (auto* walker = vehicle->get<host::RouteWalker>()) walker->start_walk();
    };
    // Without a record's role the level plays on foot.
    switch (level_role_.value_or(Role::on_foot)) {
        case Role::jeep:
            start_walker(JeepMover);
            hub().raise_player("fps");
            break;
        case Role::heli:
            start_walker(Heli_);
            hub().raise_player("fps");
            break;
        case Role::under_water:
            scene_ops::show(Jungle_Env, false);
            scene_ops::show(UnderWater_Env, true);
            hub().raise_player("fps");
            if (Managers_Audio) Managers_Audio->stop();
            break;
        case Role::on_foot:
            // The view switch of the role set-up has already raised the event.
            break;
    }
}
