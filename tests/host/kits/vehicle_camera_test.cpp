// The vehicle kit's cameras: the driving camera's views and the follow
// camera that the character view enables.
#include "host/kits/vehicle_camera.h"

#include <gtest/gtest.h>

#include "host/kits/vehicle_car.h"
#include "host/kits/vehicle_follow_camera.h"
#include "host/kits/vehicle_traffic_manager.h"
#include "support/kit_ports.h"
#include "support/play_world.h"

namespace {

// A jeep with its driver, a chase camera with one extra view, and a traffic manager that holds the
// camera. The input port reports touch and driving on each read and the driver stands at the
// jeep's own position, so after the two frames run here the car is already being driven when a
// test begins.
class VehicleCameras : public test_support::PlayWorld {
protected:
    VehicleCameras() {
        ports->read = [](host::vehicle::DrivingInput& in) {
            in.touch = true;
            in.driving = true;
            return true;
        };
        auto& jeep = make("Jeep");
        // Away from the origin, so that a camera placed by its bare offset, without the car's
        // position, shows up as wrong.
        jeep.transform().set_position({10, 0, 0});
        car = &jeep.add<host::vehicle::Car>();
        driver = &make("Driver");
        driver->transform().set_position({10, 0, 0});
        car->driver = driver;
        hood = &make("Hood", &jeep);
        // With the jeep at (10, 0, 0) this is (10, 1, 1) in the world, the place expected for view
        // 1.
        hood->transform().set_local_position({0, 1, 1});
        auto& cam_object = make("DriveCamera");
        camera = &cam_object.add<host::vehicle::VehicleCamera>();
        camera->extra_views = {hood};
        auto& traffic = make("Traffic").add<host::vehicle::TrafficManager>();
        traffic.camera = camera;
        manager = &traffic;
        world.step_frames(2);
    }

    test_support::ScopedVehiclePorts ports;
    host::vehicle::Car* car;
    host::GameObject* driver;
    host::GameObject* hood;
    host::vehicle::VehicleCamera* camera;
    host::vehicle::TrafficManager* manager;
};

TEST_F(VehicleCameras, TheTrafficManagerKnowsTheDrivenCar) {
    ASSERT_EQ(manager->cars.size(), 1u);
    EXPECT_EQ(manager->driven(), car);
    EXPECT_EQ(camera->shown_car(), car);
}

TEST_F(VehicleCameras, EachViewIndexPlacesTheCamera) {
    struct Case {
        int index;
        host::Vec3 place;
    };
    // Index 0 is the camera's own view, (0, 3, -7) from the car, and 1 is the extra view. With one
    // extra view, 2 and -1 are out of range and fall back to view 0's place. Since 2 comes
    // straight after 1, a camera that merely stayed where it was would fail.
    for (const Case& c :
         {Case{0, {10, 3, -7}}, Case{1, {10, 1, 1}}, Case{2, {10, 3, -7}}, Case{-1, {10, 3, -7}}}) {
        camera->view_index = c.index;
        world.step();
        const host::Vec3 at = camera->transform().position();
        EXPECT_NEAR(host::distance(at, c.place), 0, 1e-4f) << c.index;
    }
}

TEST_F(VehicleCameras, TheFollowCameraEasesBehindItsTargetOnlyWhileEnabled) {
    auto& rig = make("CameraRig");
    auto& follow = rig.add<host::vehicle::FollowCamera>();
    follow.target = driver;
    // Without smoothing the camera gets to its place in one step: the driver's (10, 0, 0) plus (0,
    // 2, -5).
    follow.smoothing = 0;
    follow.set_enabled(false);
    world.step();
    EXPECT_EQ(rig.transform().position(), host::Vec3(0));
    follow.set_enabled(true);
    world.step();
    EXPECT_NEAR(host::distance(rig.transform().position(), host::Vec3(10, 2, -5)), 0, 1e-4f);
    follow.smoothing = 5;
    // The wanted place jumps 10 units, from z -5 to z 5. More than 1 unit must be left after a
    // single frame, which tells easing from snapping.
    driver->transform().set_position({10, 0, 10});
    world.step();
    const float gap = host::distance(rig.transform().position(), host::Vec3(10, 2, 5));
    EXPECT_GT(gap, 1);
    run_for(3);
    EXPECT_LT(host::distance(rig.transform().position(), host::Vec3(10, 2, 5)), 0.01f);
}

}  // namespace
