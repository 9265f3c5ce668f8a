#pragma once
// How each weapon aims, as a row of data: whether it shows a crosshair and how far it spreads
// while the player moves, whether its zoom looks through a scope or along its iron sights, the
// magnifications its zoom steps through, and how much the view sways while zoomed. The window
// draws and feeds from these; nothing branches on a weapon's name.

#include <array>
#include <string_view>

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

// Each weapon's aim by its first-person weapon object's name; the default for one not listed.
struct WeaponAimRow {
    std::string_view kit_object;
    std::string_view tile;   // its picture (the weapon screen's tile) on the HUD
    std::string_view title;  // the word the HUD shows
    WeaponAim aim;
};

// clang-format off
inline constexpr std::array kWeaponAims{
    WeaponAimRow{"knife", "weapon_knife", "Hunting knife", {false, 0, Sight::none, {1, 1, 1}, 0, 0}},
    WeaponAimRow{"Katana", "weapon_katana", "Katana", {false, 0, Sight::none, {1, 1, 1}, 0, 0}},
    WeaponAimRow{"M19", "weapon_pistol", "M19 pistol", {true, 1, Sight::none, {1, 1, 1}, 0, 0}},
    WeaponAimRow{"Shotgun", "weapon_shotgun", "Shotgun", {true, 1.8f, Sight::none, {1, 1, 1}, 0, 0}},
    WeaponAimRow{"MP5", "weapon_smg", "MP5", {true, 1.3f, Sight::irons, {1.4f, 1, 1}, 1, 0.15f}},
    WeaponAimRow{"AK47", "weapon_rifle", "AK-47", {true, 1.2f, Sight::irons, {1.6f, 1, 1}, 1, 0.2f}},
    WeaponAimRow{"M4", "weapon_carbine", "M4", {true, 1.1f, Sight::irons, {1.7f, 1, 1}, 1, 0.15f}},
    WeaponAimRow{"Sniper", "weapon_sniper", "Sniper rifle", {true, 1.5f, Sight::scope, {3, 6, 10}, 3, 0.6f}},
    WeaponAimRow{"Bow", "weapon_bow", "Bow", {true, 1.2f, Sight::none, {1, 1, 1}, 0, 0}},
};
// clang-format on

inline const WeaponAimRow* weapon_aim_row(std::string_view kit_object) {
    for (const WeaponAimRow& row : kWeaponAims) {
        if (row.kit_object == kit_object) return &row;
    }
    return nullptr;
}

}  // namespace game
