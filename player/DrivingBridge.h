#pragma once
// The bridge between the touch screen's driving controls and the vehicle
// kit. The driving inputs are process-wide: the kit reads them in its
// physics steps, and they outlive scene loads (only `driving` is reset when
// play starts, so a pedal held across a scene change keeps its throttle).
// Getting in or out also swaps parts of the first-person HUD, retargets the
// minimap and plays the engine start sound; a 3-second cool-down of game
// time separates the two.

#include <string_view>
#include <utility>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"
#include "host/core/routine.h"

namespace host {
class Minimap;
}
namespace host::vehicle {
class VehicleCamera;
}

enum class ControlMode {
    simple = 1,  // the vehicle kit reads the keyboard
    touch = 2,   // the vehicle kit reads the members below
};

template <>
struct host::EnumNames<ControlMode> {
    static constexpr std::string_view type_name = "ControlMode";
    static constexpr std::pair<int, std::string_view> entries[] = {{1, "simple"}, {2, "touch"}};
};

class DrivingBridge : public host::Component {
public:
    static host::Ref<DrivingBridge> manager;  // the instance, set at creation
    static float accelFwd;                    // forward pedal, 0..1
    static float accelBack;                   // reverse pedal, -1..0
    static float steerAmount;                 // steering target, -1..1
    static bool shift;                        // shift held
    static bool brake;                        // handbrake held
    static bool driving;                      // the character is (to be) in the vehicle
    static bool jump;                         // a jump request, consumed by the kit

    ControlMode controlMode = ControlMode::simple;     // input source of the vehicle kit
    host::Ref<host::GameObject> getInVehicle;          // the get-in button
    host::Ref<host::GameObject> Fps_Switching_On_Off;  // HUD element hidden while driving
    host::Ref<host::GameObject> Fps_Target_Quest;      // HUD element hidden while driving
    host::Ref<host::GameObject> Helper_Obj;  // carries a minimap marker; hidden while driving
    host::Ref<host::Minimap> minimap;        // the minimap overlay, told whom to follow

private:
    host::Ref<host::vehicle::VehicleCamera> vehicleCamera;  // the kit's camera, at start
    float drivingTimer = 0;                                 // seconds of cool-down left, >= 0

public:
    host::Ref<host::GameObject> sound_;        // engine sound object; may be empty
    host::Ref<host::Component> LEvelsManager;  // the hunt tally, for the car sound

    void VehicleAccelForward(float amount) { accelFwd = amount; }
    void VehicleAccelBack(float amount) { accelBack = amount; }
    void VehicleSteer(float amount) { steerAmount = amount; }
    void VehicleHandBrake(bool HBrakeing) { brake = HBrakeing; }
    void VehicleShift(bool Shifting) { shift = Shifting; }
    void GetInVehicle();
    void GetOutVehicle();
    void Jumping() { jump = true; }
    void CameraSwitch();

    // Waits 3.2 seconds, plays the car sound, waits 0.8 seconds, switches
    // the engine sound object on and plays the car sound again. Never
    // cancelled: a get-out in between does not stop it.
    host::Routine delaySound();
    // Waits 3 seconds, then brings the HUD elements and the marker back.
    host::Routine delay();

    float DrivingTimer() const { return drivingTimer; }
    host::vehicle::VehicleCamera* VehicleCamera() const { return vehicleCamera.get(); }

    static void reset_statics();

protected:
    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

private:
    void FollowOnMinimap(std::string_view key);
    void SetHelperMarker(bool shown);
    void PlayCarSound();
};
