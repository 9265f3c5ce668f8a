#include "app/autopilot/hunter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autopilot/aim.h"
#include "app/autopilot/ui_buttons.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/input/joystick.h"
#include "host/kits/fps_look.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_shots.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/physics/collider.h"
#include "host/ui/ui.h"

namespace app {
namespace {

// A predator engages a player closer than this (inside its territory).
constexpr float kEngageRadius = 21;
// Predators closer than this are dealt with before any target.
constexpr float kThreatRadius = 24;
// Extra room kept beyond a predator's bite.
constexpr float kReachMargin = 3;
// Aim within this many degrees of the wanted line before the ray is even tested.
constexpr float kFireCone = 4;
// Walking toward a target only while facing it within this many degrees.
constexpr float kWalkCone = 35;
constexpr int kRefreshFrames = 30;        // animal list rebuilt this often
constexpr int kSearchFrames = 6;          // a missing button is looked for this often
constexpr int kProgressFrames = 90;       // a walk is checked for progress this often
constexpr float kProgress = 0.5f;         // world units a walk must gain per check
constexpr int kStrafeFrames = 60;         // a blocked walk sidesteps this long
constexpr float kArrowDefaultReach = 60;  // bows shoot from no farther than this
constexpr int kReportFrames = 300;        // a log line on the hunt this often
constexpr float kSprintBeyond = 10;       // world units still to walk before it runs
constexpr float kTooClose = 1;            // world units from an animal's middle: step back

const char* const kPadX = "H1";
const char* const kPadY = "V1";
const char* const kStickX = "Joystick Look X";
const char* const kStickY = "Joystick Look Y";

// Where to aim at an object: the middle of its solid shape, else a little above its origin.
host::Vec3 aim_point(const host::GameObject& object) {
    for (const host::Collider* c : object.get_all<host::Collider>()) {
        if (!c->is_trigger && c->active_and_enabled()) return c->bounds().center;
    }
    return object.transform().position() + host::Vec3{0, 0.5f, 0};
}

// Half the smallest size of the body's solid shape (the share of it a shot may miss by).
float body_radius(const host::GameObject& object) {
    for (const host::Collider* c : object.get_all<host::Collider>()) {
        if (c->is_trigger || !c->active_and_enabled()) continue;
        const host::Vec3 e = c->bounds().extents;
        return 0.5f * std::min({e.x, e.y, e.z});
    }
    return 0.25f;
}

float flat_distance(host::Vec3 a, host::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

void Hunter::before_frame(host::World& world) {
    host::Scene& scene = world.scene();
    ++frames_;
    find_parts(scene);
    if (!view_.in_play()) return;
    if (const auto counts = view_.kills()) kills_ = *counts;
    note_ending();
    if (ended_) return release(world);
    if (brief(scene)) return release(world);
    if (trip_.active()) {
        release(world);
        return trip_.before_frame(world, view_);
    }
    host::fps::Player* player = player_.get();
    if (!started_play_ || !player || !player->active_and_enabled() || player->restarting()) {
        return release(world);
    }
    if (keep_first_person(scene)) return release(world);
    hunt(world, *player);
}

void Hunter::release(host::World& world) {
    sprint(world, false);
    look(world, host::Vec2(0));
    last_turn_ = host::Vec2(0);
    walk(world, 0, 0);
    fire(false);
}

void Hunter::find_parts(host::Scene& scene) {
    view_.look(scene);
    if (!player_ || !player_->active_and_enabled()) {
        if (host::fps::Player* p = scene.find_first<host::fps::Player>()) player_ = p;
    }
    const bool fire_usable = fire_button_ && fire_button_->accepts_input();
    if (frames_ % kRefreshFrames == 1 || (!fire_usable && frames_ >= next_fire_search_)) {
        fire_button_ = usable_button(scene, "Fire_Btn");
        if (!fire_button_) next_fire_search_ = frames_ + kSearchFrames;
    }
    if (frames_ % kRefreshFrames == 1) {
        look_pad_.reset();
        for (host::Joystick* pad : scene.find_all<host::Joystick>()) {
            if (pad->active_and_enabled() && pad->horizontal_axis == kPadX) look_pad_ = pad;
        }
        animals_ = view_.animals(scene);
    }
}

void Hunter::note_ending() {
    if (host::fps::Player* p = player_.get(); p && p->dead()) player_killed_ = true;
    if (ended_ || !view_.result_shown()) return;
    ended_ = true;
    end_message_ = view_.result_message();
}

bool Hunter::brief(host::Scene& scene) {
    if (const host::GameObject* panel = view_.tutorial_shown()) {
        clicks_.click(frames_, scene, "Toturial_Ok_Butten", panel);
        return true;
    }
    if (!view_.objective_dialogue_shown()) return false;
    host::Button* ok = view_.objective_ok();
    if (ok && ok->accepts_input() && clicks_.click(frames_, *ok)) started_play_ = true;
    // While the dialogue is up the level does not run yet, or only shows a message.
    return !started_play_;
}

bool Hunter::keep_first_person(host::Scene& scene) {
    if (view_.first_person()) return false;
    if (clicks_.click(frames_, scene, "SwitchControls")) return true;
    // No switch to press: the hunt goes on with whatever view the level gives.
    return false;
}

const Hunter::Animal* Hunter::choose(const host::fps::Player& player, float range) const {
    const host::Vec3 at = player.transform().position();
    const Animal* threat = nullptr;
    const Animal* quarry = nullptr;
    float threat_distance = std::numeric_limits<float>::max();
    float quarry_distance = std::numeric_limits<float>::max();
    for (const Animal& animal : animals_) {
        if (!PlayView::alive(animal)) continue;
        const float d = distance(animal.object->transform().position(), at);
        const bool hunting = animal.hunting();
        // A weapon that reaches beyond a predator's engagement deals with it as it comes;
        // a short one only fights back once the predator is at the player.
        const float watch = range > kThreatRadius ? kThreatRadius : animal.reach + kReachMargin;
        if (hunting && d < watch && d < threat_distance) {
            threat = &animal;
            threat_distance = d;
        }
        if (still_needed(animal.species) > 0 && d < quarry_distance) {
            quarry = &animal;
            quarry_distance = d;
        }
    }
    return threat ? threat : quarry;
}

void Hunter::hunt(host::World& world, host::fps::Player& player) {
    Arms arms;
    arms.weapons = player.weapons();
    arms.weapon = arms.weapons ? arms.weapons->current() : nullptr;
    arms.arrow = arms.weapon && arms.weapon->kind == host::fps::WeaponKind::arrow;
    arms.range = arms.weapon ? arms.weapon->range : 0;

    const Animal* chosen = choose(player, arms.range);
    if (!chosen) {
        if (frames_ % kReportFrames == 0) host::log("autopilot: nothing left to hunt in sight");
        return release(world);
    }
    host::GameObject& prey = *chosen->object;
    if (target_.get() != &prey) {
        host::log(
            "autopilot: hunting \"", prey.name(), "\" ",
            static_cast<int>(distance(prey.transform().position(), player.transform().position())),
            " units away");
    }
    target_ = &prey;

    const Aim aim = aim_and_fire(world, player, prey, arms);
    // The vehicle roles carry the player: only look and shoot there.
    if (view_.rides_a_vehicle()) {
        walk(world, 0, 0);
        return;
    }
    approach(world, player, *chosen, aim, arms);
}

Hunter::Aim Hunter::aim_and_fire(host::World& world, const host::fps::Player& player,
                                 host::GameObject& prey, const Arms& arms) {
    const host::fps::Weapon* weapon = arms.weapon;
    Aim aim;
    aim.eye = player.aim_origin();
    aim.point = aim_point(prey);
    host::Vec3 wanted = aim.point - aim.eye;
    aim.ahead = std::hypot(wanted.x, wanted.z);
    if (arms.arrow && weapon) {
        const float speed = weapon->arrow_speed;
        if (const auto up = arrow_elevation(aim.ahead, wanted.y, speed, 9.81f)) {
            wanted.y = aim.ahead * std::tan(*up * 3.14159265f / 180.f);
        }
    }
    aim.error = aim_error(player.aim_direction(), wanted);
    const AimError& error = aim.error;

    // The kit's ray along the aim as it stands now: fire only when it would hit this animal.
    bool on_target = false;
    bool blocked = false;
    if (std::fabs(error.yaw) < kFireCone && std::fabs(error.pitch) < kFireCone && weapon) {
        if (arms.arrow) {
            // No ray shows an arrow's arc: it flies when the aim sits well inside the body.
            const float tolerance = std::atan2(body_radius(prey), aim.ahead) * 180.f / 3.14159265f;
            on_target = aim.ahead <= std::min(arms.range, kArrowDefaultReach) &&
                        std::fabs(error.yaw) < tolerance && std::fabs(error.pitch) < tolerance;
        } else if (auto hit = host::fps::cast_shot(aim.eye, player.aim_direction(), arms.range,
                                                   &player.object())) {
            on_target = hit->object.get() == &prey;
            blocked = !on_target;
        }
    }
    const bool reloading = arms.weapons && arms.weapons->reloading();
    // Held still on the mark before the trigger is pulled: the kit may read the look input a
    // frame late, and the shot must fly along the ray just tested.
    const host::Vec2 turn = on_target ? host::Vec2(0) : look_command(error, player.turn_speed);
    const bool steady = turn == host::Vec2(0) && last_turn_ == host::Vec2(0);
    look(world, turn);
    last_turn_ = turn;
    fire(on_target && steady && !reloading);
    if (frames_ % kReportFrames == 0) {
        const host::Vec3 at = player.transform().position();
        host::log("autopilot: at ", static_cast<int>(at.x), " ", static_cast<int>(at.y), " ",
                  static_cast<int>(at.z), ", \"", prey.name(), "\" ", static_cast<int>(aim.ahead),
                  " ahead, off by ", static_cast<int>(error.yaw), " / ",
                  static_cast<int>(error.pitch), " degrees", on_target ? ", firing" : "",
                  blocked ? ", blocked" : "");
    }
    return aim;
}

void Hunter::approach(host::World& world, host::fps::Player& player, const Animal& chosen,
                      const Aim& aim, const Arms& arms) {
    host::GameObject& prey = *chosen.object;
    const float range = arms.range;
    const bool arrow = arms.arrow;
    const host::Vec3 at = player.transform().position();
    const float d = flat_distance(aim.point, at);
    const bool predator = chosen.hunting();
    const bool melee = arms.weapon && arms.weapon->kind == host::fps::WeaponKind::melee;
    const float reach = std::max(chosen.reach, 2.f) + kReachMargin;
    // Standing inside the animal nothing can hit it; a predator that bites is kept off while the
    // weapon reaches farther than its bite.
    const bool fleeing = predator && d < reach && range > reach;
    if (d < kTooClose || fleeing) {
        walking_ = false;
        walk(world, -1, 0);
        sprint(world, fleeing);
        return;
    }
    const float engage = arrow   ? std::min(range, kArrowDefaultReach) * 0.8f
                         : melee ? range
                                 : std::min(range * 0.8f, predator ? kEngageRadius : range);
    if (!trip_taken_ && view_.in_play() && JeepTrip::worth_it(view_, player, aim.point, engage)) {
        trip_taken_ = true;
        release(world);
        return trip_.start(prey, engage * 0.8f);
    }
    // Close enough once a shot along the straight line to the animal would hit it.
    bool in_reach = d <= engage;
    if (!arrow && in_reach) {
        const auto line =
            host::fps::cast_shot(aim.eye, aim.point - aim.eye, engage, &player.object());
        in_reach = line && line->object.get() == &prey;
    }
    const bool walk_on = !in_reach && std::fabs(aim.error.yaw) < kWalkCone;
    if (!walk_on) {
        walking_ = false;
        sprint(world, false);
        walk(world, 0, 0);
        return;
    }
    if (!walking_) {
        walking_ = true;
        walk_check_from_ = at;
        walk_check_at_ = frames_;
    } else if (frames_ - walk_check_at_ >= kProgressFrames) {
        if (distance(at, walk_check_from_) < kProgress) strafe_until_ = frames_ + kStrafeFrames;
        walk_check_from_ = at;
        walk_check_at_ = frames_;
    }
    walk(world, 1, frames_ < strafe_until_ ? 1.f : 0.f);
    sprint(world, d - engage > kSprintBeyond);
}

void Hunter::sprint(host::World& world, bool wanted) {
    host::Button* held = sprint_button_.get();
    if (held && (!wanted || !held->accepts_input())) {
        held->release();
        sprint_button_.reset();
        held = nullptr;
    }
    if (!wanted || held || frames_ < next_sprint_search_) return;
    if (host::Button* button = usable_button(world.scene(), "Sprint_"); button && button->press())
        sprint_button_ = button;
    else
        next_sprint_search_ = frames_ + kSearchFrames;
}

void Hunter::look(host::World& world, host::Vec2 input) {
    // One channel at a time: the touch controls add the two up.
    host::Input& in = world.input();
    if (look_pad_ && look_pad_->active_and_enabled()) {
        in.set_axis(kPadX, input.x);
        in.set_axis(kPadY, input.y);
        in.set_axis(kStickX, 0);
        in.set_axis(kStickY, 0);
        return;
    }
    in.set_axis(kPadX, 0);
    in.set_axis(kPadY, 0);
    const host::fps::Player* player = player_.get();
    const float deadzone = PlayView::stick_deadzone(player);
    const float frame_factor = world.time().smooth_delta * 60;
    const host::Vec2 stick =
        gamepad_stick_for(input, deadzone, frame_factor > 0 ? frame_factor : 1);
    in.set_axis(kStickX, stick.x);
    in.set_axis(kStickY, stick.y);
}

void Hunter::walk(host::World& world, float forward, float right) {
    host::Input& in = world.input();
    in.set_button("Forward", forward > 0);
    in.set_button("Back", forward < 0);
    in.set_button("Right", right > 0);
    in.set_button("Left", right < 0);
}

void Hunter::fire(bool wanted) {
    // A press per shot: hold for one frame, let go for one, as a thumb on the button does.
    host::Button* button = fire_button_.get();
    if (fire_held_) {
        fire_held_ = false;
        if (button) button->release();
        return;
    }
    if (!wanted || !button) return;
    fire_held_ = button->press();
}

}  // namespace app
