/*
 * Holds the driving inputs in statics, which the registered operations write and the vehicle kit
 * reads through port functions installed during static initialisation. The instance adds the
 * control mode, the get-in button and the cool-down. GetInVehicle and GetOutVehicle flip the
 * driving flag, start the cool-down, switch the minimap target and launch a coroutine that
 * finishes the sounds or the HUD later. Until on_create has published the instance, the ports
 * report no driving input.
 */
#include "player/GameControl.h"

#include <string>

#include "host/core/log.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/core/process_reset.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/input/joystick.h"
#include "host/kits/calls.h"
#include "host/kits/vehicle_camera.h"
#include "host/kits/vehicle_ports.h"
#include "host/kits/vehicle_traffic_manager.h"
#include "host/scene/shared_values.h"
#include "host/ui/minimap.h"
#include "host/ui/minimap_marker.h"

host::Ref<GameControl> GameControl::manager;
float GameControl::accelFwd = 0;
float GameControl::accelBack = 0;
float GameControl::steerAmount = 0;
bool GameControl::shift = false;
bool GameControl::brake = false;
bool GameControl::driving = false;
bool GameControl::jump = false;

namespace {
constexpr float kCoolDown = 3;  // seconds of game time between getting in and out
}

// Puts the statics back to their initial values. It is registered with ProcessReset below, so a
// new static member needs a line here too.
void GameControl::reset_statics() {
    manager.reset();
    accelFwd = accelBack = steerAmount = 0;
    shift = brake = driving = jump = false;
}

void GameControl::on_create() { manager = this; }

void GameControl::on_destroy() {
    // A newer instance may already have taken over manager, and its reference must survive the
    // older one's destruction.
    if (manager == this) manager.reset();
}

void GameControl::on_start() {
    // The search includes inactive objects, so a TrafficManager that is switched off at start
    // still yields its camera.
    if (auto* traffic =
            object().scene().find_first_including_inactive<host::vehicle::TrafficManager>()) {
        vehicleCamera = traffic->camera;
    }
    driving = false;
}

void GameControl::on_frame() {
    // Stops at 0 without passing it, which the exact comparisons with 0 in GetInVehicle and
    // GetOutVehicle rely on.
    drivingTimer = host::move_towards(drivingTimer, 0, host::time().delta);
}

void GameControl::GetInVehicle() {
    // Both directions share one timer, so a press during the 3 seconds after either change is
    // dropped, not queued.
    if (drivingTimer != 0) return;
    driving = true;
    drivingTimer = kCoolDown;
    Fps_Switching_On_Off->set_active(false);
    Helper_Obj->set_active(false);
    SetHelperMarker(false);
    Fps_Target_Quest->set_active(false);
    FollowOnMinimap("jeep");
    start_routine(delaySound());
    host::log("onoff");
}

host::Routine GameControl::delaySound() {
    co_await host::wait(3.2);
    PlayCarSound();
    co_await host::wait(0.8);
    if (host::GameObject* sound = sound_.get()) sound->set_active(true);
    PlayCarSound();
}

void GameControl::GetOutVehicle() {
    if (drivingTimer != 0) return;
    driving = false;
    drivingTimer = kCoolDown;
    FollowOnMinimap("chrt");
    start_routine(delay());
    if (host::GameObject* sound = sound_.get()) sound->set_active(false);
}

host::Routine GameControl::delay() {
    // Lowering kCoolDown below this wait would let the player get in again first, and the HUD
    // would then reappear while driving.
    co_await host::wait(3);
    Fps_Switching_On_Off->set_active(true);
    Fps_Target_Quest->set_active(true);
    Helper_Obj->set_active(true);
    SetHelperMarker(true);
}

void GameControl::CameraSwitch() {
    host::vehicle::VehicleCamera* camera = vehicleCamera.get();
    if (!camera) {
        host::log("GameControl: CameraSwitch needs the vehicle camera of a TrafficManager");
        return;
    }
    camera->view_index += 1;
    // Index 0 is a view of its own beside the extra ones, so with 2 extra views the index runs 0,
    // 1, 2 and back to 0.
    if (camera->view_index > static_cast<int>(camera->extra_views.size())) camera->view_index = 0;
}

void GameControl::FollowOnMinimap(std::string_view key) { minimap->follow(std::string(key)); }

void GameControl::SetHelperMarker(bool shown) {
    if (host::MinimapMarker* marker = Helper_Obj->get<host::MinimapMarker>()) {
        if (shown) {
            marker->show();
        } else {
            marker->hide();
        }
    }
}

void GameControl::PlayCarSound() {
    // LEvelsManager is held as a plain Component, so the operation is called by name; renaming it
    // there breaks this call without a compile error.
    host::kits::call(*LEvelsManager, "Play_DeathSound", std::string("car"));
}

namespace {

const host::ProcessReset reset_game_control(&GameControl::reset_statics);

// The vehicle kit reads the driving inputs through its ports.
const bool ports_installed = [] {
    auto& p = host::vehicle::ports();
    p.read = [](host::vehicle::DrivingInput& in) {
        const GameControl* m = GameControl::manager.get();
        // With no instance the read reports false and leaves `in` as it was, even though the
        // statics still hold values.
        if (!m) return false;
        in.touch = m->controlMode == ControlMode::touch;
        in.accel_fwd = GameControl::accelFwd;
        in.accel_back = GameControl::accelBack;
        in.steer = GameControl::steerAmount;
        in.brake = GameControl::brake;
        in.shift = GameControl::shift;
        in.driving = GameControl::driving;
        in.jump = GameControl::jump;
        return true;
    };
    // Jumping only sets the flag and leaves clearing it to the kit, so a tap between two reads is
    // not lost.
    p.clear_jump = [] { GameControl::jump = false; };
    p.get_in_button = []() -> host::GameObject* {
        const GameControl* m = GameControl::manager.get();
        return m ? m->getInVehicle.get() : nullptr;
    };
    p.read_walk = [] {
        // Walking is read from the joystick whatever the control mode, and needs no instance.
        return host::Vec2{host::Joystick::axis("Horizontal"), host::Joystick::axis("Vertical")};
    };
    return true;
}();

// The driving values, for scripts to read what the pedals and the wheel say.
const host::SharedValue<float> shared_accel_fwd("GameControl.accelFwd", &GameControl::accelFwd);
const host::SharedValue<float> shared_accel_back("GameControl.accelBack", &GameControl::accelBack);
const host::SharedValue<float> shared_steer("GameControl.steerAmount", &GameControl::steerAmount);
const host::SharedValue<bool> shared_shift("GameControl.shift", &GameControl::shift);
const host::SharedValue<bool> shared_brake("GameControl.brake", &GameControl::brake);
const host::SharedValue<bool> shared_driving("GameControl.driving", &GameControl::driving);
const host::SharedValue<bool> shared_jump("GameControl.jump", &GameControl::jump);

using G = GameControl;
const host::Reflect<G> reflect_game_control =
    host::Reflect<G>("GameControl")
        .field("controlMode", &G::controlMode)
        .field("getInVehicle", &G::getInVehicle)
        .required()
        .field("Fps_Switching_On_Off", &G::Fps_Switching_On_Off)
        .required()
        .field("Fps_Target_Quest", &G::Fps_Target_Quest)
        .required()
        .field("Helper_Obj", &G::Helper_Obj)
        .required()
        .field("minimap", &G::minimap)
        .required()
        .field("sound_", &G::sound_)
        .field("LEvelsManager", &G::LEvelsManager)
        .required()
        .op("VehicleAccelForward", &G::VehicleAccelForward)
        .op("VehicleAccelBack", &G::VehicleAccelBack)
        .op("VehicleSteer", &G::VehicleSteer)
        .op("VehicleHandBrake", &G::VehicleHandBrake)
        .op("VehicleShift", &G::VehicleShift)
        .op("GetInVehicle", &G::GetInVehicle)
        .op("GetOutVehicle", &G::GetOutVehicle)
        .op("Jumping", &G::Jumping)
        .op("CameraSwitch", &G::CameraSwitch);

}  // namespace
