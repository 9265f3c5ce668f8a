#include "window/controls/controls.h"

#include <algorithm>
#include <cmath>

#include "game/weapon_table.h"
#include "host/core/feed.h"
#include "host/core/object.h"
#include "host/core/world.h"
#include "host/input/feed_call.h"
#include "host/input/joystick.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_ports.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/kits/vehicle_ports.h"
#include "host/ui/ui.h"
#include "window/controls/aim_view.h"
#include "window/controls/game_buttons.h"
#include "window/controls/scene_walk.h"

namespace frontend {
namespace {

// Where a hold comes from, so that two keys with one action are let go separately.
int key_source(Key key) { return 100 + static_cast<int>(key); }
int mouse_source(MouseButton b) { return 200 + static_cast<int>(b); }
// Each pad owns a block of 1000 numbers: pad 0 has 1000 to 1999, pad 1 has 2000 to 2999. Keys
// (from 100) and mouse buttons (from 200) stay below them, so sources never collide, and a removed
// pad's holds can be found by range.
int pad_source(int pad, int what) { return 1000 * (pad + 1) + what; }
// Trigger numbers within a pad's block, kept clear of the PadButton values that share it.
constexpr int kRightTrigger = 90, kLeftTrigger = 91;
constexpr float kTriggerOn = 0.5f, kTriggerOff = 0.3f;  // a little slack against flicker

constexpr const char* kLookPadX = "H1";
constexpr const char* kLookPadY = "V1";
constexpr const char* kLookStickX = "Joystick Look X";
constexpr const char* kLookStickY = "Joystick Look Y";

// The look stick deflection that gives `look` per frame through the game's look dead zone and
// acceleration (quadratic, scaled to a 60 Hz step): the inverse of what the game does with it.
host::Vec2 stick_for(host::Vec2 look, float deadzone, float frame_factor) {
    // A frame time of zero would divide by zero below, so it counts as one 60 Hz step.
    const float f = frame_factor > 0 ? frame_factor : 1;
    const host::Vec2 u{std::copysign(std::sqrt(std::fabs(look.x) / f), look.x),
                       std::copysign(std::sqrt(std::fabs(look.y) / f), look.y)};
    const float length = glm::length(u);
    // Without motion the stick must stay at 0: the dead zone offset below would push it out, and
    // the division needs a length.
    if (length <= 0) return host::Vec2(0);
    // Example: look (0.25, 0), dead zone 0.25, factor 1: the root gives 0.5, so the stick is 0.25
    // + 0.5 * 0.75 = 0.625. Faster motion is capped at full deflection.
    const float stick = std::min(deadzone + length * (1 - deadzone), 1.f);
    return u / length * stick;
}

host::Joystick* live_look_pad(const host::Scene& scene) {
    // Asked every frame: a walk of the scene that makes no list.
    host::Joystick* found = nullptr;
    window::walk_scene(scene, [&found](host::GameObject& o) {
        if (!o.active_in_hierarchy()) return true;
        for (const auto& c : o.components()) {
            auto* j = dynamic_cast<host::Joystick*>(c.get());
            if (j && j->active_and_enabled() && j->horizontal_axis == kLookPadX) found = j;
        }
        return found == nullptr;
    });
    return found;
}

}  // namespace

void Controls::hold(Action action, bool on, int source) {
    const std::pair<Action, int> key{action, source};
    if (on) {
        if (!holds_.count(key)) unfed_.insert(key);
        holds_[key] = true;
    } else if (unfed_.count(key)) {
        // Pressed and let go between two frames (a touchpad's tap, a quick click): the frame
        // still sees it held, and the next one sees it let go.
        late_releases_.push_back(key);
    } else {
        holds_.erase(key);
    }
}

void Controls::handle(const ControlEvent& event) {
    if (const auto* k = std::get_if<KeyEvent>(&event)) {
        if (k->repeat || k->key == Key::other) return;
        if (!k->down) {
            // Whatever the key held, on foot or at the wheel, is let go.
            std::vector<std::pair<Action, int>> held;
            for (const auto& [key, on] : holds_) {
                if (key.second == key_source(k->key)) held.push_back(key);
            }
            for (const auto& [action, source] : held) hold(action, false, source);
            return;
        }
        const std::optional<Action> action = action_of(k->key, host::vehicle::at_the_wheel());
        if (!action) return;
        if (*action == Action::help) {
            help_ = !help_;
        } else if (*action == Action::touch_style) {
            touch_style_ = !touch_style_;
        } else if (feed_of(*action).hold) {
            hold(*action, true, key_source(k->key));
        } else {
            taps_.push_back(*action);
        }
    } else if (const auto* m = std::get_if<MouseMotion>(&event)) {
        if (captured_) mouse_ += host::Vec2{m->dx, m->dy};
    } else if (const auto* b = std::get_if<MouseButtonEvent>(&event)) {
        // Outside play the pointer works the screen's buttons (see PointerPress); a release
        // always counts, so a button held into a pause is let go.
        const std::optional<Action> action = action_of(b->button);
        if (!action) return;
        if (!b->down)
            hold(*action, false, mouse_source(b->button));
        else if (captured_)
            hold(*action, true, mouse_source(b->button));
    } else if (const auto* w = std::get_if<MouseWheel>(&event)) {
        // Looking through a zoom the wheel steps it; otherwise it changes weapon.
        if (captured_ && w->dy != 0 && zoomed_ && zoom_steps_ > 1)
            zoom_step_ = std::clamp(zoom_step_ + (w->dy > 0 ? 1 : -1), 0, zoom_steps_ - 1);
        else if (captured_ && w->dy != 0)
            taps_.push_back(Action::next_weapon);
    } else if (const auto* pb = std::get_if<PadButtonEvent>(&event)) {
        Pad& pad = pad_state_[pb->pad];
        pads_.insert(pb->pad);
        if (pb->down)
            pad.held.insert(pb->button);
        else
            pad.held.erase(pb->button);
        const std::optional<Action> action = action_of(pb->button);
        if (!action) return;
        const int source = pad_source(pb->pad, static_cast<int>(pb->button));
        if (*action == Action::help) {
            if (pb->down) help_ = !help_;
        } else if (feed_of(*action).hold) {
            hold(*action, pb->down, source);
        } else if (pb->down) {
            taps_.push_back(*action);
        }
    } else if (const auto* pa = std::get_if<PadAxisEvent>(&event)) {
        pads_.insert(pa->pad);
        Pad& pad = pad_state_[pa->pad];
        const auto index = static_cast<std::size_t>(pa->axis);
        if (index < 6) pad.axes[index] = std::isfinite(pa->value) ? pa->value : 0.f;
    } else if (const auto* added = std::get_if<PadAdded>(&event)) {
        pads_.insert(added->pad);
        pad_state_.try_emplace(added->pad);
    } else if (const auto* removed = std::get_if<PadRemoved>(&event)) {
        // Everything the pad held is let go, as if its every button came up.
        for (auto it = holds_.begin(); it != holds_.end();) {
            const int source = it->first.second;
            it = source >= pad_source(removed->pad, 0) && source < pad_source(removed->pad + 1, 0)
                     ? holds_.erase(it)
                     : std::next(it);
        }
        pad_state_.erase(removed->pad);
        pads_.erase(removed->pad);
    } else if (std::holds_alternative<FocusLost>(event)) {
        // As a phone pauses when its player switches apps; every key is up meanwhile.
        holds_.clear();
        unfed_.clear();
        late_releases_.clear();
        pause_on_focus_ = true;
    }
}

void Controls::feed_holds(host::World& world, bool driving) {
    std::set<Action> wanted;
    for (const auto& [key, on] : holds_) wanted.insert(key.first);
    // Through a scope the sprint key holds the breath instead.
    if (zoomed_) wanted.erase(Action::sprint);
    for (Action a :
         {Action::move_forward, Action::move_back, Action::move_left, Action::move_right}) {
        world.input().set_button(feed_of(a).button, !driving && wanted.count(a));
    }
    // Let go first, so that a button held by one action and wanted by another starts fresh.
    for (auto it = pressed_.begin(); it != pressed_.end();) {
        host::Button* button = it->second.get();
        if (button && wanted.count(it->first)) {
            ++it;
            continue;
        }
        if (button) button->release();
        it = pressed_.erase(it);
    }
    for (Action a : wanted) {
        const ActionFeed& f = feed_of(a);
        if (f.op.empty() || pressed_.count(a)) continue;
        host::Button* button = usable_button(world.scene(), f.op, f.steer);
        if (button && button->press()) pressed_[a] = button;
    }
    unfed_.clear();
    for (const auto& key : late_releases_) holds_.erase(key);
    late_releases_.clear();
}

// Releases last frame's taps before pressing new ones, so each tapped button is down for exactly
// one frame.
void Controls::feed_taps(host::World& world) {
    for (host::Ref<host::Button>& ref : tapped_) {
        if (host::Button* b = ref.get()) b->release();
    }
    tapped_.clear();
    const bool paused = world.time().time_scale == 0;
    if (pause_on_focus_) {
        // Cleared whether or not the pause applies, so losing focus in a menu does not pause a
        // game started later.
        pause_on_focus_ = false;
        if (world.scene().name() == "GamePlay" && !paused) {
            if (host::Button* b = usable_button(world.scene(), feed_of(Action::pause).op);
                b && b->press())
                tapped_.emplace_back(b);
        }
    }
    for (Action a : taps_) {
        const ActionFeed& f = feed_of(a);
        // Esc pauses, and resumes what it paused; the jeep key gets in or out, whichever the
        // screen offers.
        std::string_view first = f.op, second = f.other_op;
        if (a == Action::pause && paused) std::swap(first, second);
        // An empty operation finds no button, so actions without a second one need no special
        // case.
        host::Button* b = usable_button(world.scene(), first);
        if (!b) b = usable_button(world.scene(), second);
        if (b && b->press()) tapped_.emplace_back(b);
    }
    // Taps that found no button are dropped too; unlike a hold, a tap does not wait for its button
    // to appear.
    taps_.clear();
}

void Controls::feed_look(host::World& world) {
    host::Input& in = world.input();
    // The mouse is a rate: every pixel turns the view the same, however many come in a frame.
    // The game's look input takes at most a full deflection a frame, so what a fast flick
    // gives beyond that is carried into the frames after it, never lost.
    if (!captured_) look_rest_ = host::Vec2(0);
    host::Vec2 look =
        captured_ ? mouse_ * (kLookPerPixel * settings_.mouse_sensitivity) : host::Vec2(0);
    mouse_ = host::Vec2(0);
    look.y = -look.y;  // the pointer moves down the screen to look down
    // The pad's look stick: the one pushed furthest.
    host::Vec2 stick{0};
    for (const auto& [id, pad] : pad_state_) {
        const host::Vec2 s{pad.axes[static_cast<int>(PadAxis::right_x)],
                           -pad.axes[static_cast<int>(PadAxis::right_y)]};
        if (glm::length(s) > glm::length(stick)) stick = s;
    }
    if (settings_.invert_look) {
        look.y = -look.y;
        stick.y = -stick.y;
    }
    look += look_rest_;
    look_rest_ = host::Vec2(0);
    if (captured_) look += sway_look(world);
    if (live_look_pad(world.scene())) {
        const host::Vec2 fed = glm::clamp(look, host::Vec2(-1), host::Vec2(1));
        look_rest_ = look - fed;
        in.set_axis(kLookPadX, fed.x);
        in.set_axis(kLookPadY, fed.y);
    } else if (look != host::Vec2(0) && stick == host::Vec2(0)) {
        const auto& dead_zone = host::fps::ports().look_dead_zone;
        const float deadzone =
            (dead_zone ? dead_zone(world.scene()) : std::nullopt).value_or(0.25f);
        // A full stick turns by the frame factor a frame at most.
        const float factor = world.time().smooth_delta * 60;
        const float most = factor > 0 ? factor : 1;
        const host::Vec2 fed = glm::clamp(look, host::Vec2(-most), host::Vec2(most));
        look_rest_ = look - fed;
        stick = stick_for(fed, deadzone, factor);
    }
    in.set_axis(kLookStickX, stick.x);
    in.set_axis(kLookStickY, stick.y);
}

void Controls::feed_pad_axes(host::World& world, bool driving) {
    if (pad_state_.empty()) return;
    host::Input& in = world.input();
    // The pad pushed furthest moves; its buttons all count.
    const Pad* lead = nullptr;
    float furthest = -1;
    float dpad_x = 0, dpad_y = 0;
    for (auto& entry : pad_state_) {
        const auto id = entry.first;
        Pad& pad = entry.second;
        const float reach = std::hypot(pad.axes[0], pad.axes[1]);
        if (reach > furthest) furthest = reach, lead = &pad;
        auto held = [&pad](PadButton b) { return pad.held.count(b) ? 1.f : 0.f; };
        dpad_x += held(PadButton::dpad_right) - held(PadButton::dpad_left);
        dpad_y += held(PadButton::dpad_up) - held(PadButton::dpad_down);
        const float rt = pad.axes[static_cast<int>(PadAxis::right_trigger)];
        const float lt = pad.axes[static_cast<int>(PadAxis::left_trigger)];
        pad.fire = rt > (pad.fire ? kTriggerOff : kTriggerOn);
        pad.zoom = lt > (pad.zoom ? kTriggerOff : kTriggerOn);
        hold(Action::fire, !driving && pad.fire, pad_source(id, kRightTrigger));
        hold(Action::zoom, !driving && pad.zoom, pad_source(id, kLeftTrigger));
    }
    in.set_axis("Xbox Dpad X", std::clamp(dpad_x, -1.f, 1.f));
    in.set_axis("Xbox Dpad Y", std::clamp(dpad_y, -1.f, 1.f));
    const float x = lead ? lead->axes[0] : 0, y = lead ? -lead->axes[1] : 0;
    if (!driving) {
        in.set_axis("Horizontal", x);
        in.set_axis("Vertical", y);
        return;
    }
    // At the wheel the stick steers and the triggers are the pedals, as the touch pedals are:
    // through the game's driving operations, and 0 once let go.
    host::Component* control = host::vehicle::pedals();
    if (!control) return;
    const float throttle = lead ? lead->axes[static_cast<int>(PadAxis::right_trigger)] : 0;
    const float reverse = lead ? -lead->axes[static_cast<int>(PadAxis::left_trigger)] : 0;
    if (x != last_steer_) host::feed_call(*control, "VehicleSteer", x);
    if (throttle != last_throttle_) host::feed_call(*control, "VehicleAccelForward", throttle);
    if (reverse != last_reverse_) host::feed_call(*control, "VehicleAccelBack", reverse);
    last_steer_ = x, last_throttle_ = throttle, last_reverse_ = reverse;
}

bool Controls::compute_captured(const host::World& world) const {
    if (overlay_ || help_ || touch_style_) return false;
    const host::Scene& scene = const_cast<host::World&>(world).scene();
    if (scene.name() != "GamePlay" || world.time().time_scale == 0) return false;
    return host::vehicle::at_the_wheel() ||
           usable_button(scene, feed_of(Action::fire).op) != nullptr;
}

void Controls::aim(host::World& world, bool driving) {
    window::AimView& view = window::aim_view();
    const host::fps::Player* player = world.scene().name() == "GamePlay"
                                          ? world.scene().find_first<host::fps::Player>()
                                          : nullptr;
    const host::fps::WeaponManager* weapons = player ? player->weapons() : nullptr;
    const host::fps::Weapon* weapon = weapons ? weapons->current() : nullptr;
    const game::WeaponRow* row =
        weapon ? game::weapon_of_kit_object(weapon->object().name()) : nullptr;
    bool zoom_held = false, breath_held = view.breath_button;
    for (const auto& [key, on] : holds_) {
        zoom_held = zoom_held || key.first == Action::zoom;
        breath_held = breath_held || key.first == Action::sprint;
    }
    if (weapon != zoom_weapon_) zoom_step_ = 0, zoom_weapon_ = weapon;
    zoom_steps_ = row ? row->aim.zoom_steps : 0;
    zoomed_ = !driving && captured_ && zoom_held && zoom_steps_ > 0 && !player->dead();
    zoom_step_ = std::clamp(zoom_step_, 0, std::max(zoom_steps_ - 1, 0));
    // The breath: held, it lasts four seconds and steadies the view; it comes back in three,
    // and once it ran out it cannot be held again until half of it is back.
    const float delta = world.time().unscaled_delta;
    const bool holding = zoomed_ && breath_held && !gasping_ && breath_ > 0;
    breath_ = std::clamp(breath_ + (holding ? -delta / 4 : delta / 3), 0.f, 1.f);
    if (breath_ <= 0) gasping_ = true;
    if (gasping_ && breath_ >= 0.5f) gasping_ = false;
    view.zoomed = zoomed_;
    view.step = zoom_step_;
    view.zoom = zoomed_ ? row->aim.zoom[static_cast<std::size_t>(zoom_step_)] : 1.f;
    view.breath_held = holding;
    view.breath = breath_;
}

host::Vec2 Controls::sway_look(host::World& world) {
    const window::AimView& view = window::aim_view();
    const host::fps::Player* player = world.scene().find_first<host::fps::Player>();
    const host::fps::Weapon* weapon =
        player && player->weapons() ? player->weapons()->current() : nullptr;
    const game::WeaponRow* row =
        weapon ? game::weapon_of_kit_object(weapon->object().name()) : nullptr;
    const float amount = view.zoomed && row && !view.breath_held ? row->aim.sway : 0.f;
    // A slow figure of eight, in degrees; what it moved since the last frame is fed as look,
    // so the aim itself wanders (a shot goes where the reticle is) and comes back when steadied.
    const auto t = static_cast<float>(world.time().unscaled_time);
    const host::Vec2 at = amount * host::Vec2{std::sin(t * 0.9f), 0.6f * std::sin(t * 1.7f + 1.f)};
    const host::Vec2 moved = at - sway_at_;
    sway_at_ = at;
    const float degrees_per_look = player ? std::max(player->turn_speed, 0.01f) : 3.f;
    return moved / degrees_per_look;
}

void Controls::before_frame(host::World& world) {
    const bool driving = host::vehicle::at_the_wheel();
    aim(world, driving);
    feed_pad_axes(world, driving);
    feed_holds(world, driving);
    feed_taps(world);
    feed_look(world);
    captured_ = compute_captured(world);
}

}  // namespace frontend
