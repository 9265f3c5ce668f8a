/*
 * Holds the fixed tables that tie keys, mouse buttons and pad buttons to actions, and actions to
 * the names the game's controls go by. Input code looks up an action with action_of and then its
 * row with feed_of. help_lines builds its key list from the same tables, so a changed key shows up
 * there by itself, while the mouse and pad lines are fixed text that must be edited by hand.
 */
#include "window/controls/bindings.h"

#include <map>

namespace frontend {
namespace {

// One row per action, found by its first column, so the order is free except that row 0 is also
// feed_of's fallback. The second column is the text help_lines prints. Both steering actions feed
// "VehicleSteer" and differ only in the sign, -1 for left and 1 for right. Help and touch style
// name no game control at all.
const ActionFeed kFeeds[] = {
    {Action::move_forward, "move forward", "Forward", "", "", 0, true},
    {Action::move_back, "move back", "Back", "", "", 0, true},
    {Action::move_left, "move left", "Left", "", "", 0, true},
    {Action::move_right, "move right", "Right", "", "", 0, true},
    {Action::fire, "fire", "", "Fire_Btn", "", 0, true},
    {Action::zoom, "zoom", "", "Zoom_Btn", "", 0, true},
    {Action::next_weapon, "next weapon", "", "Select_NExt_Weap", "NextWeapon", 0, false},
    {Action::pick_up, "pick up", "", "PickUP_", "", 0, true},
    {Action::sprint, "sprint", "", "Sprint_", "", 0, true},
    {Action::jump, "jump", "", "Jumping", "", 0, false},
    {Action::switch_view, "switch view", "", "SwitchControls", "", 0, false},
    {Action::throttle, "throttle", "", "VehicleAccelForward", "", 0, true},
    {Action::brake, "brake and reverse", "", "VehicleAccelBack", "", 0, true},
    {Action::steer_left, "steer left", "", "VehicleSteer", "", -1, true},
    {Action::steer_right, "steer right", "", "VehicleSteer", "", 1, true},
    {Action::handbrake, "handbrake", "", "VehicleHandBrake", "", 0, true},
    {Action::get_in_out, "get in or out of the jeep", "", "GetInVehicle", "GetOutVehicle", 0,
     false},
    {Action::camera_view, "jeep camera view", "", "CameraSwitch", "", 0, false},
    {Action::pause, "pause", "", "PauseAction", "Resume", 0, false},
    {Action::help, "this help", "", "", "", 0, false},
    {Action::touch_style, "on-screen controls with the mouse", "", "", "", 0, false},
};

// Each row gives a key, its action on foot and, where it differs, its action while driving. Order
// matters in two ways: action_of takes the first row for a key, and help_lines joins only
// neighbouring rows with equal actions, so W must stay next to Up.
const std::vector<KeyBinding> kKeys = {
    {Key::w, Action::move_forward, Action::throttle},
    {Key::up, Action::move_forward, Action::throttle},
    {Key::s, Action::move_back, Action::brake},
    {Key::down, Action::move_back, Action::brake},
    {Key::a, Action::move_left, Action::steer_left},
    {Key::left, Action::move_left, Action::steer_left},
    {Key::d, Action::move_right, Action::steer_right},
    {Key::right, Action::move_right, Action::steer_right},
    {Key::space, Action::jump, Action::handbrake},
    {Key::shift, Action::sprint, std::nullopt},
    {Key::q, Action::next_weapon, std::nullopt},
    {Key::e, Action::pick_up, std::nullopt},
    {Key::v, Action::switch_view, std::nullopt},
    {Key::f, Action::get_in_out, std::nullopt},
    {Key::c, Action::camera_view, std::nullopt},
    {Key::t, Action::touch_style, std::nullopt},
    {Key::escape, Action::pause, std::nullopt},
    {Key::f1, Action::help, std::nullopt},
};

// Pad buttons have one action each, with no separate driving column. A button left out, such as
// the D-pad's, gets no action from here.
const std::map<PadButton, Action> kPad = {
    {PadButton::south, Action::jump},           {PadButton::north, Action::next_weapon},
    {PadButton::west, Action::pick_up},         {PadButton::east, Action::switch_view},
    {PadButton::start, Action::pause},          {PadButton::back, Action::help},
    {PadButton::left_shoulder, Action::sprint}, {PadButton::right_shoulder, Action::get_in_out},
};

// Labels for the help text. Without a default case, a compiler that checks switches over enums can
// point out a key added without a label.
std::string_view key_name(Key key) {
    switch (key) {
        case Key::w:
            return "W";
        case Key::a:
            return "A";
        case Key::s:
            return "S";
        case Key::d:
            return "D";
        case Key::up:
            return "Up";
        case Key::down:
            return "Down";
        case Key::left:
            return "Left";
        case Key::right:
            return "Right";
        case Key::q:
            return "Q";
        case Key::e:
            return "E";
        case Key::f:
            return "F";
        case Key::v:
            return "V";
        case Key::c:
            return "C";
        case Key::t:
            return "T";
        case Key::space:
            return "Space";
        case Key::shift:
            return "Shift";
        case Key::escape:
            return "Esc";
        case Key::f1:
            return "F1";
        case Key::other:
            return "";
    }
    // Reached only by a value outside the listed keys.
    return "";
}

}  // namespace

// A linear search is enough for a table this short. The reference points into the static table, so
// callers may keep it. An action without a row gets the "move forward" row rather than an error.
const ActionFeed& feed_of(Action action) {
    for (const ActionFeed& f : kFeeds) {
        if (f.action == action) return f;
    }
    return kFeeds[0];
}

const std::vector<KeyBinding>& key_bindings() { return kKeys; }

// While driving, a key without a driving action keeps its on-foot one: Space turns from jump into
// handbrake, but Shift still gives sprint and Escape still gives pause. Keys with no row, such as
// Key::other, give nothing.
std::optional<Action> action_of(Key key, bool driving) {
    for (const KeyBinding& b : kKeys) {
        if (b.key != key) continue;
        return driving && b.driving ? *b.driving : b.on_foot;
    }
    return std::nullopt;
}

std::optional<Action> action_of(MouseButton button) {
    if (button == MouseButton::left) return Action::fire;
    if (button == MouseButton::right) return Action::zoom;
    return std::nullopt;
}

std::optional<Action> action_of(PadButton button) {
    auto it = kPad.find(button);
    if (it == kPad.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> help_lines() {
    std::vector<std::string> lines;
    // Keys with the same actions share a line: "W / Up".
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const KeyBinding& b = kKeys[i];
        // This row was already printed as the second half of the previous line.
        if (i > 0 && kKeys[i - 1].on_foot == b.on_foot && kKeys[i - 1].driving == b.driving)
            continue;
        std::string keys(key_name(b.key));
        // Looks one row ahead only, so a line names at most two keys. W and Up give "W / Up: move
        // forward (jeep: throttle)".
        if (i + 1 < kKeys.size() && kKeys[i + 1].on_foot == b.on_foot &&
            kKeys[i + 1].driving == b.driving)
            keys += " / " + std::string(key_name(kKeys[i + 1].key));
        std::string line = keys + ": " + std::string(feed_of(b.on_foot).name);
        // Keys without a driving action get no jeep note, even though action_of still answers for
        // them in the jeep.
        if (b.driving) line += " (jeep: " + std::string(feed_of(*b.driving).name) + ")";
        lines.push_back(std::move(line));
    }
    lines.push_back("mouse: look; left button: fire; right button: zoom; wheel: next weapon");
    lines.push_back(
        "pad: left stick move, right stick look, triggers fire and zoom, A jump, Y next weapon, "
        "X pick up, B switch view, LB sprint, RB jeep, Start pause, D-pad as the game's");
    return lines;
}

}  // namespace frontend
