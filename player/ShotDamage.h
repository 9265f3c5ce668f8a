#pragma once
// The damage one hit of the player's weapon takes from a hunted animal:
// one process-wide number, set from the weapon carried. The first-person
// kit's weapon manager runs the start-of-play set-up when the play scene
// starts (keyed by the saved weapon name) and the slot setter when the
// player switches weapons; animals read the value on every hit.
//
// Both read the weapon table: the start of play the weapon's start damage,
// a switch the switch damage of the slot reached (the sniper 850 at the start
// but 500 after a switch, the bow 200 and 50; the knife and the katana, which
// have no switch damage, their start damage, so the knife never hits with the
// last gun's). Nothing resets the value between plays: an unknown weapon name
// keeps the last play's damage, or 0 on the first play of a run, at which no
// animal can be killed.

#include <optional>
#include <string_view>

namespace host::fps {
class WeaponManager;
}

class ShotDamage {
public:
    static float Health_Decrease_Value;  // health per hit; 0 until first set

    // Puts each of the manager's weapons named as a row's first-person object
    // in the row's slot. Reads "SelectedCArs"; on an exact match sets the
    // manager's starting slot and the damage of that weapon. Any other name
    // changes neither.
    static void WeaponSetUp(host::fps::WeaponManager& weapons);
    // A slot of the table sets its weapon's switch damage; others change nothing.
    static void SetSlotDamage(int slot);

    // The damage the start-of-play set-up gives the weapon named `name`, if it knows it.
    static std::optional<float> StartingDamage(std::string_view name);

    static void reset_statics();
};
