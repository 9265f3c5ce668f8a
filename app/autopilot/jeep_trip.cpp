/*
 * Runs a jeep ride as a chain of stages that click the scene's buttons and set the move axes.
 * worth_it tells whether a ride pays, start arms the chain, and before_frame advances it by one
 * step a frame. After start, stages change through enter, which also restarts the clock that
 * patience is measured against. Pedals, steering and brake are kept in three slots between frames,
 * so a button pressed in one frame can be released in a later one.
 */
#include "app/autopilot/jeep_trip.h"

#include <cmath>

#include "app/autopilot/aim.h"
#include "app/autopilot/play_view.h"
#include "app/autopilot/ui_buttons.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_player.h"
#include "host/kits/vehicle_car.h"
#include "host/ui/ui.h"

namespace app {
namespace {

constexpr float kSteerDead = 4;   // degrees off the line the jeep drives straight
constexpr float kStopped = 0.3f;  // world units per second

// Seconds of game time each stage may take before the trip is given up.
double patience(int stage) {
    // Indexed by the order of Stage, so the two must change together: getting_in is 3 and gets 5
    // seconds, driving is 4 and gets 60. The zeros belong to off and over, for which before_frame
    // returns before asking.
    constexpr double kPatience[] = {0, 5, 30, 5, 60, 10, 10, 5, 0};
    return kPatience[stage];
}

host::Vec3 flat(host::Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

// Distances are taken along the ground. With the target 150 away, stop_at 20 and the jeep 40 away,
// the walk is 130 and the drive pays; with stop_at 60 the walk is 90 and it does not.
bool JeepTrip::worth_it(const PlayView& view, const host::fps::Player& player, host::Vec3 target,
                        float stop_at) {
    if (!view.on_foot()) return false;
    const host::vehicle::Car* car = view.jeep();
    const host::Button* to_character = view.view_switch();
    if (!car || !view.character() || !to_character || !to_character->accepts_input()) return false;
    const host::Vec3 at = player.transform().position();
    const float walk = length(flat(target - at)) - stop_at;
    const float to_jeep = length(flat(car->transform().position() - at));
    return walk > kWorthDriving && to_jeep < kJeepWithin && to_jeep < walk;
}

void JeepTrip::start(host::GameObject& target, float stop_at) {
    target_ = &target;
    stop_at_ = stop_at;
    given_up_.clear();
    stage_ = Stage::to_character;
    // No world is at hand here to read the time from, so a negative value tells before_frame to
    // stamp the first stage itself.
    stage_since_ = -1;
    host::log("autopilot: taking the jeep toward \"", target.name(), "\"");
}

void JeepTrip::enter(Stage stage, const host::World& world) {
    stage_ = stage;
    stage_since_ = world.time().time;
}

void JeepTrip::give_up(const host::World& world, std::string why) {
    // Only the first reason is kept and logged. A trip that times out again on its way out passes
    // through here once more, moving one stage nearer to over each time.
    if (given_up_.empty()) {
        given_up_ = std::move(why);
        host::log("autopilot: gave up the jeep: ", given_up_);
    }
    switch (stage_) {
        case Stage::to_character:
        case Stage::to_door:
        case Stage::getting_in:
        case Stage::driving:
        case Stage::stopping:
            return enter(Stage::getting_out, world);
        case Stage::getting_out:
            return enter(Stage::to_first_person, world);
        default:
            return enter(Stage::over, world);
    }
}

bool JeepTrip::click_now(host::World& world, std::string_view op) {
    return clicks_.click(frame_, world.scene(), op);
}

void JeepTrip::walk(host::World& world, host::Vec2 stick) {
    world.input().set_axis("Horizontal", stick.x);
    world.input().set_axis("Vertical", stick.y);
}

// Called again on each frame a control should stay down. Any op other than the two named here
// shares the gas slot.
void JeepTrip::hold(host::World& world, std::string_view op, const host::Arg& arg, bool held) {
    host::Ref<host::Button>& slot = op == "VehicleSteer"       ? steering_
                                    : op == "VehicleHandBrake" ? brake_
                                                               : gas_;
    host::Button* now = slot.get();
    // Releasing goes through the slot, not a new search, so a button that has stopped taking input
    // is still let go.
    if (now && (!held || !now->accepts_input())) {
        now->release();
        slot.reset();
        now = nullptr;
    }
    if (!held) return;
    host::Button* wanted = usable_button(world.scene(), op, arg);
    if (now == wanted) return;
    // When steering flips from 1 to -1 the wanted button differs, and the old one is released
    // before the new one is pressed.
    if (now) now->release();
    slot.reset();
    // A refused press leaves the slot empty, so the next call tries again.
    if (wanted && wanted->press()) slot = wanted;
}

void JeepTrip::let_go(host::World& world) {
    hold(world, "VehicleAccelForward", 1.f, false);
    hold(world, "VehicleSteer", 0.f, false);
    hold(world, "VehicleHandBrake", true, false);
    walk(world, host::Vec2(0));
}

void JeepTrip::before_frame(host::World& world, const PlayView& view) {
    if (!active()) return;
    // start leaves this count running because clicks_ compares against it; restarted at zero, it
    // would hold back clicks until it caught up.
    ++frame_;
    if (stage_since_ < 0) stage_since_ = world.time().time;
    host::vehicle::Car* car = view.jeep();
    const host::GameObject* target = target_.get();
    if (world.time().time - stage_since_ > patience(static_cast<int>(stage_))) {
        let_go(world);
        return give_up(world, "it took too long");
    }
    if (!car) {
        let_go(world);
        return enter(view.first_person() ? Stage::over : Stage::to_first_person, world);
    }
    switch (stage_) {
        case Stage::to_character:
            if (!view.first_person()) return enter(Stage::to_door, world);
            click_now(world, "SwitchControls");
            return;
        case Stage::to_door: {
            const host::GameObject* character = view.character();
            if (!character) return give_up(world, "there is no character to drive");
            // Tried before steering, so the walk ends on the first frame the get-in click
            // succeeds, however far the door still is.
            if (click_now(world, "GetInVehicle")) {
                walk(world, host::Vec2(0));
                return enter(Stage::getting_in, world);
            }
            const host::GameObject* door = car->handle ? car->handle.get() : &car->object();
            const host::Transform& t = character->transform();
            const host::Vec3 way = flat(door->transform().position() - t.position());
            const host::Vec3 forward = host::level_direction(t.forward());
            // Splits the way to the door into sideways and forward parts. Facing (0, 0, 1), right
            // is (1, 0, 0), so a door at (3, 0, 4) gives the stick (3, 4), scaled below to (0.6,
            // 0.8).
            const host::Vec3 right{forward.z, 0, -forward.x};
            const host::Vec2 stick{glm::dot(way, right), glm::dot(way, forward)};
            // Full tilt until close, then slower, so the door is not walked past.
            const float len = glm::length(stick);
            walk(world, len > 0 ? stick / len * std::min(1.f, len) : host::Vec2(0));
            return;
        }
        case Stage::getting_in:
            if (car->seated()) enter(Stage::driving, world);
            return;
        case Stage::driving: {
            if (!target || !target->active_in_hierarchy()) return enter(Stage::stopping, world);
            const host::Vec3 way =
                flat(target->transform().position() - car->transform().position());
            if (length(way) < stop_at_) return enter(Stage::stopping, world);
            const float off = aim_error(car->transform().forward(), way).yaw;
            hold(world, "VehicleAccelForward", 1.f, true);
            // An error of 10 degrees steers with 1 and one of -10 with -1, while 3 releases the
            // steering button.
            if (std::fabs(off) > kSteerDead) {
                hold(world, "VehicleSteer", off > 0 ? 1.f : -1.f, true);
            } else {
                hold(world, "VehicleSteer", 0.f, false);
            }
            return;
        }
        case Stage::stopping:
            hold(world, "VehicleAccelForward", 1.f, false);
            hold(world, "VehicleSteer", 0.f, false);
            hold(world, "VehicleHandBrake", true, true);
            // The absolute value keeps a speed of -2 from passing as stopped.
            if (std::fabs(car->speed()) < kStopped) {
                hold(world, "VehicleHandBrake", true, false);
                enter(Stage::getting_out, world);
            }
            return;
        case Stage::getting_out:
            // Also the way through for a trip given up before anyone sat down: no click is needed
            // then.
            if (!car->seated()) return enter(Stage::to_first_person, world);
            click_now(world, "GetOutVehicle");
            return;
        case Stage::to_first_person:
            if (view.first_person()) {
                host::log("autopilot: out of the jeep");
                // Last chance to release anything: once the stage is over, before_frame returns at
                // once.
                let_go(world);
                return enter(Stage::over, world);
            }
            click_now(world, "SwitchControls");
            return;
        case Stage::off:
        case Stage::over:
            return;
    }
}

}  // namespace app
