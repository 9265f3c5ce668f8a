#pragma once
// What each key, mouse button and pad button does, as one table: the controls read it to act,
// the help overlay (F1) and the first briefing print it. Each action reaches the game through
// the game's own controls (see controls.h): a named button, or the on-screen button whose
// press calls the operation named here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/controls/control_events.h"

namespace frontend {

enum class Action : std::uint8_t {
    // on foot
    move_forward,
    move_back,
    move_left,
    move_right,
    fire,
    zoom,
    next_weapon,
    pick_up,
    sprint,
    jump,
    switch_view,
    // in the jeep
    throttle,
    brake,
    steer_left,
    steer_right,
    handbrake,
    get_in_out,
    camera_view,
    // anywhere
    pause,
    help,
    touch_style,
};

// How an action feeds the game.
struct ActionFeed {
    Action action;
    std::string_view name;      // for the help text: "fire"
    std::string_view button;    // a named input button the game reads, or ""
    std::string_view op;        // else: the operation an on-screen button's press calls
    std::string_view other_op;  // a second operation that does the same (or its way back)
    float steer = 0;            // VehicleSteer's argument for the steering buttons
    bool hold = false;          // held while the key is; else one tap per key press
};
const ActionFeed& feed_of(Action action);

struct KeyBinding {
    Key key;
    Action on_foot;
    std::optional<Action> driving;  // what the key does at the wheel, when it differs
};
const std::vector<KeyBinding>& key_bindings();

// The action of a key on foot or at the wheel; none for keys without one.
std::optional<Action> action_of(Key key, bool driving);
std::optional<Action> action_of(MouseButton button);
std::optional<Action> action_of(PadButton button);

// "W / Up: move forward (jeep: throttle)", one line per binding, for the help overlay and the
// first briefing.
std::vector<std::string> help_lines();

}  // namespace frontend
