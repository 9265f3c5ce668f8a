// The driving bridge: process-wide inputs the vehicle kit reads, getting in
// and out with its cool-down, the HUD and minimap swaps, the engine sound
// routine that is never cancelled, and the camera views.
#include "player/DrivingBridge.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/kits/vehicle_camera.h"
#include "host/kits/vehicle_car.h"
#include "host/kits/vehicle_character.h"
#include "host/kits/vehicle_traffic_manager.h"
#include "host/ui/minimap.h"
#include "host/ui/minimap_marker.h"
#include "support/game_doubles.h"
#include "support/play_world.h"

namespace {

// Builds its scene through a registered builder, so a test can load "GamePlay" again and have the
// pointers below refer to the new objects. Pointers saved from before such a load are stale.
class GameControlTest : public test_support::PlayWorld {
protected:
    GameControlTest() {
        // The inputs are static and outlive a test's world, so they are cleared before the scene
        // loads.
        DrivingBridge::reset_statics();
        world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
            build(scene);
            return true;
        });
        EXPECT_TRUE(world.load_scene_now("GamePlay"));
        world.step();
    }
    void build(host::Scene& scene) {
        auto obj = [&](const char* name) -> host::GameObject& { return scene.create_object(name); };
        button = &obj("GetInVehicle");
        // Starts hidden, so a test that finds it active knows something switched it on.
        button->set_active(false);
        switching = &obj("Fps_Switching_On_Off");
        quest = &obj("Fps_Target_Quest");
        helper = &obj("Helper_Obj");
        marker = &helper->add<host::MinimapMarker>();
        minimap = &obj("MiniMap").add<host::Minimap>();
        minimap->keys = {"fps", "chrt", "jeep"};
        minimap->targets = {&obj("FPS Player"), &obj("Character"), &obj("Jeep marker")};
        sound = &obj("EngineSound");
        sound->set_active(false);
        tally = &obj("SurvivalLevelsManager").add<test_support::TallyDouble>();
        auto& camera_object = obj("DriveCamera");
        camera = &camera_object.add<host::vehicle::VehicleCamera>();
        camera->extra_views = {&obj("Hood"), &obj("Far")};
        // The bridge is not handed the camera among its fields below; here the traffic manager
        // holds it, and the first test checks that VehicleCamera() returns this same one.
        obj("Traffic").add<host::vehicle::TrafficManager>().camera = camera;
        control = &obj("GameControl").add<DrivingBridge>();
        control->getInVehicle = button;
        control->Fps_Switching_On_Off = switching;
        control->Fps_Target_Quest = quest;
        control->Helper_Obj = helper;
        control->minimap = minimap;
        control->sound_ = sound;
        control->LEvelsManager = tally;
    }
    // The cool-down counts down by each frame's time and lands exactly on 0
    // in the frame that reaches 3 seconds, give or take one frame of rounding.
    void wait_out_cool_down() {
        run_for(3);
        world.step();
    }
    // The tally double records sound names in death_sounds, and the start sound arrives there as
    // "car". Two entries stand for one complete start routine.
    int car_sounds() const {
        return static_cast<int>(
            std::count(tally->death_sounds.begin(), tally->death_sounds.end(), "car"));
    }

    host::GameObject* button;
    host::GameObject* switching;
    host::GameObject* quest;
    host::GameObject* helper;
    host::MinimapMarker* marker;
    host::Minimap* minimap;
    host::GameObject* sound;
    test_support::TallyDouble* tally;
    host::vehicle::VehicleCamera* camera;
    DrivingBridge* control;
};

TEST_F(GameControlTest, TheManagerIsTheInstanceAndDrivingStartsFalse) {
    EXPECT_EQ(DrivingBridge::manager.get(), control);
    EXPECT_FALSE(DrivingBridge::driving);
    EXPECT_EQ(control->VehicleCamera(), camera);
}

// All checks follow the call without a step, so these changes have to happen inside GetInVehicle
// itself.
TEST_F(GameControlTest, GettingInHidesTheHudFollowsTheJeepAndLogs) {
    host::LogCapture log;
    control->GetInVehicle();
    EXPECT_TRUE(DrivingBridge::driving);
    EXPECT_FALSE(switching->active_self());
    EXPECT_FALSE(quest->active_self());
    EXPECT_FALSE(helper->active_self());
    EXPECT_TRUE(marker->hidden());
    EXPECT_EQ(minimap->followed_key(), "jeep");
    EXPECT_EQ(minimap->follow_count(), 1);
    EXPECT_TRUE(log.contains("onoff"));
}

// The accepted time adds up as 1 second, nothing while paused, 1.9 seconds, then 0.1 and one more
// frame to absorb rounding. Calls before that must leave driving unchanged.
TEST_F(GameControlTest, TheCoolDownIgnoresCallsForThreeSecondsOfGameTime) {
    control->GetInVehicle();
    // This repeat falls within the cool-down. Had it been accepted, a second sound routine would
    // start and the count at the end would exceed two.
    control->GetInVehicle();
    run_for(1);
    control->GetOutVehicle();
    EXPECT_TRUE(DrivingBridge::driving) << "ignored one second after getting in";
    world.set_time_scale(0);
    run_for(5);
    world.set_time_scale(1);
    control->GetOutVehicle();
    EXPECT_TRUE(DrivingBridge::driving) << "the cool-down stands still while paused";
    run_for(1.9);
    control->GetOutVehicle();
    EXPECT_TRUE(DrivingBridge::driving) << "ignored at 2.9 seconds";
    run_for(0.1);
    world.step();
    EXPECT_FLOAT_EQ(control->DrivingTimer(), 0);
    control->GetOutVehicle();
    EXPECT_FALSE(DrivingBridge::driving) << "accepted three seconds after getting in";
    EXPECT_EQ(minimap->followed_key(), "chrt");
    // One follow for getting in and one for getting out; the ignored calls must not have touched
    // the minimap.
    EXPECT_EQ(minimap->follow_count(), 2);
    run_for(4);
    EXPECT_EQ(car_sounds(), 2) << "one get-in: one start-sound routine";
}

// The waits bracket each moment: 3.15 seconds is before the first sound, 3.25 after it, and 4.0 is
// where the second sound and the engine object come on together.
TEST_F(GameControlTest, TheStartSoundPlaysAtThreePointTwoAndFourSeconds) {
    control->GetInVehicle();
    run_for(3.15);
    EXPECT_EQ(car_sounds(), 0);
    run_for(0.1);
    EXPECT_EQ(car_sounds(), 1);
    EXPECT_FALSE(sound->active_self());
    run_for(0.75);
    EXPECT_EQ(car_sounds(), 2);
    EXPECT_TRUE(sound->active_self());
}

TEST_F(GameControlTest, GettingOutAtThreeSecondsDoesNotStopTheEngineSoundComingOnAtFour) {
    control->GetInVehicle();
    wait_out_cool_down();
    control->GetOutVehicle();
    ASSERT_FALSE(DrivingBridge::driving);
    EXPECT_FALSE(sound->active_self());
    // With the 3 seconds and one frame already spent, this ends just past 3.9 seconds after
    // getting in, and the next 0.1 crosses 4.
    run_for(0.9);
    EXPECT_FALSE(sound->active_self());
    run_for(0.1);
    EXPECT_TRUE(sound->active_self()) << "the get-in's routine still runs";
    EXPECT_EQ(car_sounds(), 2);
}

// Getting out starts its own three-second wait, separate from the cool-down already served, so the
// HUD is still hidden at 2.9 seconds and back by 3.05.
TEST_F(GameControlTest, GettingOutBringsTheHudBackThreeSecondsLater) {
    control->GetInVehicle();
    wait_out_cool_down();
    control->GetOutVehicle();
    run_for(2.9);
    EXPECT_FALSE(switching->active_self());
    EXPECT_TRUE(marker->hidden());
    run_for(0.15);
    EXPECT_TRUE(switching->active_self());
    EXPECT_TRUE(quest->active_self());
    EXPECT_TRUE(helper->active_self());
    EXPECT_FALSE(marker->hidden());
}

TEST_F(GameControlTest, WithoutAnEngineSoundObjectGettingInAndOutStillWorks) {
    control->sound_.reset();
    control->GetInVehicle();
    wait_out_cool_down();
    control->GetOutVehicle();
    // Reaches just past 4.1 seconds after getting in, beyond the point where the routine would
    // switch the engine object on.
    run_for(1.1);
    EXPECT_EQ(car_sounds(), 2);
}

// Index 0 is the camera's own view and the two extra views are 1 and 2, so the third press wraps
// to 0 and the fourth starts the round again.
TEST_F(GameControlTest, CameraSwitchRunsThroughTheExtraViewsAndBack) {
    std::vector<int> seen;
    for (int press = 0; press < 4; ++press) {
        control->CameraSwitch();
        seen.push_back(camera->view_index);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// No step runs between the calls and the checks, so the values are read before a frame could use
// up the jump.
TEST_F(GameControlTest, TheButtonOperationsStoreTheirValues) {
    control->VehicleAccelForward(0.5f);
    control->VehicleAccelBack(-1);
    control->VehicleSteer(-0.3f);
    control->VehicleHandBrake(true);
    control->VehicleShift(true);
    control->Jumping();
    EXPECT_FLOAT_EQ(DrivingBridge::accelFwd, 0.5f);
    EXPECT_FLOAT_EQ(DrivingBridge::accelBack, -1);
    EXPECT_FLOAT_EQ(DrivingBridge::steerAmount, -0.3f);
    EXPECT_TRUE(DrivingBridge::brake && DrivingBridge::shift && DrivingBridge::jump);
}

TEST_F(GameControlTest, InputsOutliveASceneLoadButDrivingIsResetAndTheManagerFollows) {
    control->VehicleAccelForward(1);
    control->GetInVehicle();
    ASSERT_TRUE(world.load_scene_now("GamePlay"));
    // The load has run the builder again, so control already points at the new bridge, and the
    // manager must match it even before the first step.
    EXPECT_EQ(DrivingBridge::manager.get(), control) << "the new scene's instance";
    world.step();
    // Checked only after a step, since the reset is expected once the new scene has run a frame.
    EXPECT_FALSE(DrivingBridge::driving);
    EXPECT_FLOAT_EQ(DrivingBridge::accelFwd, 1) << "a pedal held across the load stays pressed";
    world.register_scene("Empty", [](host::Scene&, std::string&) { return true; });
    ASSERT_TRUE(world.load_scene_now("Empty"));
    EXPECT_EQ(DrivingBridge::manager.get(), nullptr);
}

// Adds a car and a walking character 0.5 units from it on top of the base scene. They are made
// after the base constructor's load, so the "GamePlay" builder does not recreate them on a reload.
class GameControlWithJeep : public GameControlTest {
protected:
    GameControlWithJeep() {
        auto& jeep = make("Jeep");
        car = &jeep.add<host::vehicle::Car>();
        character = &make("ThirdPersonController (Player)");
        walker = &character->add<host::vehicle::WalkingCharacter>();
        character->transform().set_position({0, 0, 0.5f});
        car->driver = character;
        world.step();
    }
    host::vehicle::Car* car;
    host::GameObject* character;
    host::vehicle::WalkingCharacter* walker;
};

TEST_F(GameControlWithJeep, TheKitShowsTheButtonAndSeatsTheCharacterOnGetIn) {
    EXPECT_TRUE(button->active_self());
    control->GetInVehicle();
    // The kit acts on the bridge's static values during a frame, so a step is needed between the
    // call and the seating check.
    world.step();
    EXPECT_TRUE(car->seated());
    wait_out_cool_down();
    control->GetOutVehicle();
    world.step();
    EXPECT_FALSE(car->seated());
}

// Both cases hold the back pedal at -1. With forward at 0 the throttle is -1, but with forward at
// 0.5 it is 0.5, so a nonzero forward value wins outright and the two are not added.
TEST_F(GameControlWithJeep, InTouchModeTheKitsThrottleIsTheForwardPedalUnlessZero) {
    control->controlMode = ControlMode::touch;
    control->GetInVehicle();
    world.step();
    struct Case {
        float fwd, back, throttle;
    };
    for (const Case& c : {Case{0, -1, -1}, Case{0.5f, -1, 0.5f}}) {
        control->VehicleAccelForward(c.fwd);
        control->VehicleAccelBack(c.back);
        world.step();
        EXPECT_FLOAT_EQ(car->throttle(), c.throttle);
    }
    // The pedals still hold 0.5 and -1 here, so a throttle of 0 can only come from the mode
    // change.
    control->controlMode = ControlMode::simple;
    world.step();
    EXPECT_FLOAT_EQ(car->throttle(), 0) << "simple mode ignores the pedals";
}

TEST_F(GameControlWithJeep, APedalReleasedWithoutAZeroKeepsFullThrottle) {
    control->controlMode = ControlMode::touch;
    control->GetInVehicle();
    world.step();
    control->VehicleAccelForward(1);  // the press; the release never sends 0
    world.step();
    EXPECT_FLOAT_EQ(car->throttle(), 1);
    run_for(2);
    EXPECT_FLOAT_EQ(car->throttle(), 1) << "the kit reads the value the button last set";
    // Only an explicit 0 clears the stored value; passing time does not.
    control->VehicleAccelForward(0);
    world.step();
    EXPECT_FLOAT_EQ(car->throttle(), 0);
}

// The jump is a flag that stays set until it is read. Five frames in simple mode leave it alone,
// then a single frame in touch mode clears it and counts exactly one jump.
TEST_F(GameControlWithJeep, AJumpInSimpleModeWaitsUntilTheKitReadsItInTouchMode) {
    control->Jumping();
    world.step_frames(5);
    EXPECT_TRUE(DrivingBridge::jump);
    EXPECT_EQ(walker->jumps(), 0);
    control->controlMode = ControlMode::touch;
    world.step();
    EXPECT_FALSE(DrivingBridge::jump);
    EXPECT_EQ(walker->jumps(), 1);
}

}  // namespace
