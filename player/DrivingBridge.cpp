/*
 * Holds the driving inputs the touch controls write and serves them to the vehicle kit through
 * port functions installed during static initialisation. The inputs are static, while the HUD
 * references, the camera and the cool-down belong to the instance that `manager` points to.
 * GetInVehicle and GetOutVehicle set `driving`, start the shared cool-down and leave the delayed
 * part of the change to routines. The same statics are also published as shared values for
 * scripts.
 */
#include "player/DrivingBridge.h"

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

host::Ref<DrivingBridge> DrivingBridge::manager;
float DrivingBridge::accelFwd = 0;
float DrivingBridge::accelBack = 0;
float DrivingBridge::steerAmount = 0;
bool DrivingBridge::shift = false;
bool DrivingBridge::brake = false;
bool DrivingBridge::driving = false;
bool DrivingBridge::jump = false;

namespace {
// One timer serves both directions, so it blocks a second get-in as well as a quick get-out.
constexpr float kCoolDown = 3;  // seconds of game time between getting in and out
}

// Registered below as a process reset; it returns every static to its initial value, including the
// inputs that a scene change leaves alone.
void DrivingBridge::reset_statics() {
    manager.reset();
    accelFwd = accelBack = steerAmount = 0;
    shift = brake = driving = jump = false;
}

void DrivingBridge::on_create() { manager = this; }

void DrivingBridge::on_destroy() {
    // If a newer instance has already taken over `manager` in on_create, the old one must not
    // clear it on its way out.
    if (manager == this) manager.reset();
}

void DrivingBridge::on_start() {
    // The search includes inactive objects, so a switched-off traffic manager still supplies its
    // camera. Without one vehicleCamera stays empty and CameraSwitch only logs.
    if (auto* traffic =
            object().scene().find_first_including_inactive<host::vehicle::TrafficManager>()) {
        vehicleCamera = traffic->camera;
    }
    driving = false;
}

void DrivingBridge::on_frame() {
    // The timer stops at exactly 0 instead of passing it: with 0.01 left and a frame of 0.016 it
    // becomes 0. The equality tests in GetInVehicle and GetOutVehicle depend on that.
    drivingTimer = host::move_towards(drivingTimer, 0, host::time().delta);
}

void DrivingBridge::GetInVehicle() {
    // A call during the cool-down is dropped, not queued; the button has to be pressed again.
    if (drivingTimer != 0) return;
    driving = true;
    drivingTimer = kCoolDown;
    // The HUD parts go at once on getting in, but come back only through delay() after getting
    // out.
    Fps_Switching_On_Off->set_active(false);
    Helper_Obj->set_active(false);
    SetHelperMarker(false);
    Fps_Target_Quest->set_active(false);
    FollowOnMinimap("jeep");
    start_routine(delaySound());
    host::log("onoff");
}

host::Routine DrivingBridge::delaySound() {
    co_await host::wait(3.2);
    PlayCarSound();
    co_await host::wait(0.8);
    if (host::GameObject* sound = sound_.get()) sound->set_active(true);
    PlayCarSound();
}

void DrivingBridge::GetOutVehicle() {
    if (drivingTimer != 0) return;
    driving = false;
    drivingTimer = kCoolDown;
    // The minimap turns to the character immediately, ahead of the HUD parts.
    FollowOnMinimap("chrt");
    start_routine(delay());
    if (host::GameObject* sound = sound_.get()) sound->set_active(false);
}

host::Routine DrivingBridge::delay() {
    // As long as kCoolDown, so the HUD returns at about the time getting in becomes possible
    // again. If the two lengths drift apart, a new get-in could be followed by this routine
    // showing the HUD while driving.
    co_await host::wait(3);
    Fps_Switching_On_Off->set_active(true);
    Fps_Target_Quest->set_active(true);
    Helper_Obj->set_active(true);
    SetHelperMarker(true);
}

void DrivingBridge::CameraSwitch() {
    host::vehicle::VehicleCamera* camera = vehicleCamera.get();
    if (!camera) {
        host::log("GameControl: CameraSwitch needs the vehicle camera of a TrafficManager");
        return;
    }
    camera->view_index += 1;
    // Index 0 is a view besides the extra ones, so the index runs from 0 to the size inclusive.
    // With two extra views the calls give 1, 2, then 3, which exceeds 2 and wraps to 0.
    if (camera->view_index > static_cast<int>(camera->extra_views.size())) camera->view_index = 0;
}

void DrivingBridge::FollowOnMinimap(std::string_view key) { minimap->follow(std::string(key)); }

void DrivingBridge::SetHelperMarker(bool shown) {
    // The marker is optional: a helper object without one is still shown and hidden by the
    // callers.
    if (host::MinimapMarker* marker = Helper_Obj->get<host::MinimapMarker>()) {
        if (shown) {
            marker->show();
        } else {
            marker->hide();
        }
    }
}

void DrivingBridge::PlayCarSound() {
    // Called by operation name, so this file needs no header of the component's type; renaming
    // that operation there means changing the string here.
    host::kits::call(*LEvelsManager, "Play_DeathSound", std::string("car"));
}

namespace {

const host::ProcessReset reset_game_control(&DrivingBridge::reset_statics);

// The vehicle kit reads the driving inputs through its ports.
const bool ports_installed = [] {
    auto& p = host::vehicle::ports();
    p.read = [](host::vehicle::DrivingInput& in) {
        const DrivingBridge* m = DrivingBridge::manager.get();
        // False tells the caller that no bridge exists, and `in` is left untouched.
        if (!m) return false;
        // The values below are copied in either mode; this flag tells the kit which input source
        // was chosen.
        in.touch = m->controlMode == ControlMode::touch;
        in.accel_fwd = DrivingBridge::accelFwd;
        in.accel_back = DrivingBridge::accelBack;
        in.steer = DrivingBridge::steerAmount;
        in.brake = DrivingBridge::brake;
        in.shift = DrivingBridge::shift;
        in.driving = DrivingBridge::driving;
        in.jump = DrivingBridge::jump;
        return true;
    };
    // Jumping() only ever sets the request, so it stays true until this port clears it.
    p.clear_jump = [] { DrivingBridge::jump = false; };
    p.get_in_button = []() -> host::GameObject* {
        const DrivingBridge* m = DrivingBridge::manager.get();
        return m ? m->getInVehicle.get() : nullptr;
    };
    p.read_walk = [] {
        return host::Vec2{host::Joystick::axis("Horizontal"), host::Joystick::axis("Vertical")};
    };
    // Reads the static directly, so unlike the button and pedal ports it answers without an
    // instance.
    p.at_the_wheel = [] { return DrivingBridge::driving; };
    p.pedals = []() -> host::Component* { return DrivingBridge::manager.get(); };
    return true;
}();

// The driving values, for scripts to read what the pedals and the wheel say.
const host::SharedValue<float> shared_accel_fwd("GameControl.accelFwd", &DrivingBridge::accelFwd);
const host::SharedValue<float> shared_accel_back("GameControl.accelBack",
                                                 &DrivingBridge::accelBack);
const host::SharedValue<float> shared_steer("GameControl.steerAmount", &DrivingBridge::steerAmount);
const host::SharedValue<bool> shared_shift("GameControl.shift", &DrivingBridge::shift);
const host::SharedValue<bool> shared_brake("GameControl.brake", &DrivingBridge::brake);
const host::SharedValue<bool> shared_driving("GameControl.driving", &DrivingBridge::driving);
const host::SharedValue<bool> shared_jump("GameControl.jump", &DrivingBridge::jump);

using G = DrivingBridge;
// Each required() applies to the field before it. sound_ has none, which is why the code tests it
// before use while the required references are used directly.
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
