#pragma once
// How a weapon aims, a field of its row in the weapon table (game/weapon_table.h): whether it
// shows a crosshair and how far it spreads while the player moves, whether its zoom looks
// through a scope or along its iron sights, the magnifications its zoom steps through, and how
// much the view sways while zoomed. The window draws and feeds from these; nothing branches on
// a weapon's name.

#include <array>

namespace game {

enum class Sight {
    none,   // no zoom: a blade, a bow drawn by eye
    irons,  // the rifles: a closer look along the barrel, the crosshair put away
    scope,  // a round view with its reticle in a black surround
};

struct WeaponAim {
    bool crosshair = true;  // a crosshair at the screen's centre while in hand
    float spread = 1;       // how far it opens at a full walk, 1 = the standard
    Sight sight = Sight::none;
    std::array<float, 3> zoom{1, 1, 1};  // magnification of each zoom step
    int zoom_steps = 0;                  // how many of `zoom` are steps, 0..3
    float sway = 0;                      // degrees the zoomed view wanders, 0: steady
};

}  // namespace game
