// The vehicle kit's car and walking character: the driving input they read,
// touch against keyboard mode, seating at the handle, and the jump request.
#include "host/kits/vehicle_car.h"

#include <gtest/gtest.h>

#include "host/kits/vehicle_character.h"
#include "host/kits/vehicle_ports.h"
#include "host/physics/body.h"
#include "host/physics/character_mover.h"
#include "support/kit_ports.h"
#include "support/play_world.h"

namespace {

// A car, its handle and a walking driver, all fed from the fixture's own `game` input: the ports
// read it afresh and clear its jump flag. A test changes `game`, steps the world and looks at the
// car or the walker. The driver starts far from the handle, so nobody is seated until seat() or
// the test itself brings the driver there.
class VehicleCar : public test_support::PlayWorld {
protected:
    VehicleCar() {
        ports->read = [this](host::vehicle::DrivingInput& in) {
            in = game;
            return has_game;
        };
        ports->clear_jump = [this] { game.jump = false; };
        ports->get_in_button = [this] { return button; };
        button = &make("GetIn");
        // Hidden to begin with, so a button that shows was switched on by the car.
        button->set_active(false);
        auto& jeep = make("Jeep");
        car = &jeep.add<host::vehicle::Car>();
        auto& handle = make("Handle", &jeep);
        handle.transform().set_local_position({-1.5f, 0, 0});
        car->handle = &handle;
        driver = &make("ThirdPersonController (Player)");
        walker = &driver->add<host::vehicle::WalkingCharacter>();
        car->driver = driver;
        driver->transform().set_position({-20, 0, 0});
        game.touch = true;
        world.step();
    }
    // Both conditions are set before the step: the driver half a unit from the handle, and driving
    // true. A failed ASSERT leaves just this helper; the calling test goes on.
    void seat() {
        driver->transform().set_position({-1.5f, 0, 0.5f});
        game.driving = true;
        world.step();
        ASSERT_TRUE(car->seated());
    }

    test_support::ScopedVehiclePorts ports;
    host::vehicle::DrivingInput game;
    bool has_game = true;
    host::GameObject* button;
    host::vehicle::Car* car;
    host::GameObject* driver;
    host::vehicle::WalkingCharacter* walker;
};

TEST_F(VehicleCar, TheGetInButtonShowsOnlyWhileTheDriverIsAtTheHandle) {
    EXPECT_FALSE(button->active_self());
    // The handle is at (-1.5, 0, 0), so 1.9 along z is in reach and 2.1 is not: the limit lies at
    // about 2 units.
    driver->transform().set_position({-1.5f, 0, 1.9f});
    world.step();
    EXPECT_TRUE(button->active_self());
    driver->transform().set_position({-1.5f, 0, 2.1f});
    world.step();
    EXPECT_FALSE(button->active_self());
}

TEST_F(VehicleCar, TheDriverIsSeatedOnceDrivingIsTrueAndSetDownWhenFalse) {
    game.driving = true;
    world.step();
    // The driver is still at x -20, 18.5 units from the handle.
    EXPECT_FALSE(car->seated()) << "nobody at the handle";
    seat();
    EXPECT_TRUE(walker->seated());
    // As a child of the car the seated driver is carried along with it.
    EXPECT_EQ(driver->parent(), &car->object());
    EXPECT_FALSE(button->active_self());
    game.driving = false;
    world.step();
    EXPECT_FALSE(car->seated());
    EXPECT_EQ(driver->parent(), nullptr);
    // Set down at the handle itself, not at the spot half a unit off where the driver got in.
    EXPECT_NEAR(host::distance(driver->transform().position(), car->handle->transform().position()),
                0, 1e-5f);
}

TEST_F(VehicleCar, TouchThrottleIsTheForwardPedalUnlessItIsZero) {
    seat();
    struct Case {
        float fwd, back, throttle;
    };
    // The pedals are not added up: 0.5 forward with -1 back gives 0.5, not -0.5. The back pedal
    // arrives with its negative sign and counts when the forward one is exactly 0.
    for (const Case& c : {Case{0, -1, -1}, Case{0.5f, -1, 0.5f}, Case{1, 0, 1}, Case{0, 0, 0}}) {
        game.accel_fwd = c.fwd;
        game.accel_back = c.back;
        world.step();
        EXPECT_FLOAT_EQ(car->throttle(), c.throttle) << c.fwd << " " << c.back;
    }
}

TEST_F(VehicleCar, APedalNeverReleasedKeepsFullThrottle) {
    seat();
    game.accel_fwd = 1;
    run_for(10);
    EXPECT_FLOAT_EQ(car->throttle(), 1);
    // Equal to within float rounding, so the speed has to come to rest at the cap and not just
    // near it.
    EXPECT_FLOAT_EQ(car->speed(), car->max_speed);
    game.shift = true;
    run_for(5);
    EXPECT_FLOAT_EQ(car->speed(), car->max_speed * car->shift_factor);
    // The forward pedal and shift are both still held here.
    game.brake = true;
    run_for(3);
    EXPECT_FLOAT_EQ(car->speed(), 0) << "the handbrake wins over the pedal";
}

TEST_F(VehicleCar, AKinematicBodyOnTheCarMeasuresItsSpeed) {
    auto& body = car->object().add<host::Body>();
    // The car moves the object itself; the velocity read from the kinematic body has to agree with
    // the car's own speed.
    body.is_kinematic = true;
    seat();
    game.accel_fwd = 1;
    run_for(5);
    EXPECT_NEAR(host::length(body.velocity), car->max_speed, 0.01f);
}

TEST_F(VehicleCar, SteeringMovesTowardItsTargetAtTheKitsRate) {
    seat();
    game.steer = 1;
    game.accel_fwd = 1;
    run_for(0.2);
    // 0.4 after 0.2 seconds is a rate of 2 per second. One more second would bring it to 2.4, but
    // it is held at the target of 1.
    EXPECT_NEAR(car->steering(), 0.4f, 0.05f);
    run_for(1);
    EXPECT_FLOAT_EQ(car->steering(), 1);
    // The car starts out facing along +z, so a positive x means a turn to the right.
    EXPECT_GT(car->transform().forward().x, 0.01f) << "turned right";
}

TEST_F(VehicleCar, KeyboardModeIgnoresTheGamesPedals) {
    seat();
    // Touch goes off while the game's pedal is fully down: the throttle must drop to 0 and then
    // follow the input axis alone.
    game.touch = false;
    game.accel_fwd = 1;
    world.step();
    EXPECT_FLOAT_EQ(car->throttle(), 0);
    world.input().set_axis("Drive Throttle", -1);
    world.step();
    EXPECT_FLOAT_EQ(car->throttle(), -1);
    EXPECT_TRUE(car->seated()) << "getting in and out stays with the game's controls";
}

TEST_F(VehicleCar, AnEmptySeatParksTheCar) {
    game.accel_fwd = 1;
    // The pedal is down all this time, but with no driver seated it has no effect.
    run_for(1);
    EXPECT_FLOAT_EQ(car->speed(), 0);
    EXPECT_TRUE(car->handbrake());
}

TEST_F(VehicleCar, TheCharacterTakesTheJumpRequestOnlyInTouchMode) {
    game.touch = false;
    game.jump = true;
    // Several frames, so that a request taken late would be noticed too.
    world.step_frames(3);
    EXPECT_TRUE(game.jump) << "waits for touch mode";
    EXPECT_EQ(walker->jumps(), 0);
    game.touch = true;
    world.step();
    EXPECT_FALSE(game.jump);
    // One step both takes the request and makes the jump. Because the request is cleared, the
    // character is back on the ground two seconds later and not jumping again.
    EXPECT_EQ(walker->jumps(), 1);
    EXPECT_FALSE(walker->grounded());
    run_for(2);
    EXPECT_TRUE(walker->grounded());
    EXPECT_FLOAT_EQ(driver->transform().position().y, 0);
}

TEST_F(VehicleCar, TheCharacterWalksByTheWalkingPortRelativeToItsHeading) {
    walker->walk_speed = 2;
    struct Case {
        const char* name;
        // Positive yaw turns right: at 90 the heading goes from +z to +x, so walking ahead moves
        // along x.
        float yaw;  // degrees about the up axis
        host::Vec2 walk;
        // The walk vector's length scales the speed: -0.5 at a walk speed of 2 covers -1 in a
        // second.
        host::Vec3 moved;  // after one second
    };
    const Case cases[] = {
        {"ahead", 0, {0, 1}, {0, 0, 2}},
        {"to the right", 0, {1, 0}, {2, 0, 0}},
        {"ahead, turned right", 90, {0, 1}, {2, 0, 0}},
        {"back and left at half speed", 0, {-0.5f, -0.5f}, {-1, 0, -1}},
        {"standing", 0, {0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The port is replaced in each pass. The captured c refers to an element of `cases`, which
        // lives until the test ends.
        ports->read_walk = [&c] { return c.walk; };
        driver->transform().set_position({-20, 0, 0});
        driver->transform().set_euler_angles({0, c.yaw, 0});
        run_for(1);
        const host::Vec3 moved = driver->transform().position() - host::Vec3{-20, 0, 0};
        EXPECT_NEAR(moved.x, c.moved.x, 0.05f);
        EXPECT_NEAR(moved.y, c.moved.y, 1e-4f);
        EXPECT_NEAR(moved.z, c.moved.z, 0.05f);
    }
}

TEST_F(VehicleCar, TheWalkingCharacterStopsAtAWallAndStaysPutWhileSeated) {
    ports->read_walk = [] { return host::Vec2{0, 1}; };
    auto& mover = driver->add<host::CharacterMover>();
    mover.radius = 0.4f;
    driver->transform().set_position({-20, 1, 0});
    auto& wall = make("Wall");
    wall.transform().set_position({-20, 1, 3});
    // The wall is 1 thick round z 3, so its near face is at 2.5 and a character of radius 0.4
    // stops with its centre at 2.1.
    wall.add<host::BoxVolume>().size = {10, 4, 1};
    run_for(3);
    EXPECT_NEAR(driver->transform().position().z, 2.5f - 0.4f, 0.05f);
    // The walk has to go through the mover; setting the position directly would leave this count
    // at 0.
    EXPECT_GT(mover.moves(), 0);

    ports->read_walk = [] { return host::Vec2{1, 0}; };
    seat();
    // Taken after seating, since seating moves the driver. The walk port still asks for a sideways
    // walk, and the exact comparison shows that it is ignored.
    const host::Vec3 seated_at = driver->transform().position();
    run_for(1);
    EXPECT_EQ(driver->transform().position(), seated_at);
}

TEST_F(VehicleCar, WithoutTheGamesControlsNobodyGetsIn) {
    has_game = false;
    game.driving = true;
    // The same spot that seat() uses, set by hand because seat() asserts that the driver gets in.
    driver->transform().set_position({-1.5f, 0, 0.5f});
    world.step();
    EXPECT_FALSE(car->seated());
}

}  // namespace
