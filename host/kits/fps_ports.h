#pragma once
// The first-person kit's two-way seam with the game. The kit does not read
// the touch screen or know the game's weapons: the game installs these
// functions (once, at program start) and the kit calls them.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "host/core/math.h"

namespace host {
class Scene;
}

namespace host::fps {

class Player;
class WeaponManager;

// What the kit reads as its player's input in one frame. Flags that say
// "press" are acted on when they turn true; "hold" flags while they are true.
struct InputState {
    bool fire_hold = false;
    bool reload_press = false;
    bool sprint_hold = false;
    bool zoom_hold = false;
    bool use_hold = false;
    bool use_press = false;
    bool use_press_up = false;
    bool select_next_press = false;
    bool select_previous_press = false;
    std::array<bool, 10> select_slot_press{};  // by slot number 0..9
    Vec2 move{0};                              // x strafes right, y walks forward; about -2..2
    Vec2 look{0};  // x turns right, y looks up; per frame, scaled by the look speed
    bool dpad_left_press = false;
    bool dpad_right_press = false;
    bool dpad_up_press = false;
    bool dpad_down_press = false;
};

// How hits reach the game: on an object with this tag, the operation of its
// component registered under this name is called (by name). An object with
// the tag but without the component is not damaged. Empty until the game
// installs its route: until then no hit reaches the game. A route that names
// a component type or an operation the registry does not know is a
// programmer error (see fps_shots.h).
struct HitRoute {
    std::string tag;
    std::string component;
    std::string operation;
};

struct Ports {
    // Fills the player's input for this frame; false when the player has no
    // input source (the kit then acts as if nothing were pressed).
    std::function<bool(const Player& player, InputState& input)> read_input;
    // Runs once when a weapon manager starts, before it orders its weapons by
    // slot and gives the player one; it may change the manager's starting slot
    // and the slots of its weapons.
    std::function<void(WeaponManager& weapons)> start_of_play;
    // The game's setter keyed by weapon slot (see WeaponManager::set_slot).
    std::function<void(int slot)> slot_setter;
    // Bullet, melee and arrow hits on animals.
    HitRoute hits;
    // The dead zone the game's input applies to a look stick (0..1 of full tilt), when the
    // scene has an input source of the game's; a front end that makes a stick of a mouse aims past
    // it.
    std::function<std::optional<float>(const Scene& scene)> look_dead_zone;
};

// The process's ports; empty until the game installs them.
Ports& ports();

}  // namespace host::fps
