#pragma once
// The weapons the weapon screen offers, read from its scene file without running it, so that a
// command can check a weapon named on its command line before any play starts.

#include <filesystem>
#include <string>
#include <vector>

#include "economy/ItemButton.h"

namespace host {
class Prefs;
}

namespace app {

struct WeaponItem {
    std::string name;  // the item's scene-object name, "Pickup_AK47"
    ItemButton::Item_to_Pick unlock = ItemButton::simple;  // how the screen unlocks it
    float cost = 0;                                        // its price in coins
};

// The items of "CarChooseScene" in the scenes folder, in list order. Empty, with `error` set,
// when the scene cannot be built or has no WeaponScreen.
std::vector<WeaponItem> weapon_items(const std::filesystem::path& scenes, std::string& error);

// The item `word` names (see WeaponChooser::names); null when none does.
const WeaponItem* find_weapon(const std::vector<WeaponItem>& items, std::string_view word);

// The item level `level` is played with whatever is asked (the sniper levels force the sniper);
// null when the level forces none, or the screen lacks the one it forces.
const WeaponItem* forced_weapon(const std::vector<WeaponItem>& items, int level);

// What the game itself would have saved by the time level `level` and `weapon` (when not null)
// can be played: the level unlocked, the weapon unlocked the way its screen unlocks it, and
// chosen.
void prepare_level_store(host::Prefs& prefs, int level, const WeaponItem* weapon);

}  // namespace app
