#pragma once
// The damage one hit of the player's weapon takes from a hunted animal:
// one process-wide number, set from the weapon carried. The first-person
// kit's weapon manager runs the start-of-play set-up when the play scene
// starts (keyed by the saved weapon name) and the slot setter when the
// player switches weapons; animals read the value on every hit.
//
// The two tables differ for slots 7 and 8 (850 and 200 at start, 500 and 50
// after a switch); each is applied with its own values. Nothing resets the
// value between plays: an unknown weapon name keeps the last play's damage,
// or 0 on the first play of a run, at which no animal can be killed.

#include <optional>
#include <string_view>

namespace host::fps {
class WeaponManager;
}

class PerShotDamage {
public:
    static float Health_Decrease_Value;  // health per hit; 0 until first set

    // Reads "SelectedCArs"; on an exact match sets the manager's starting
    // slot and the damage of that weapon. Any other name changes neither.
    static void WeaponSetUp(host::fps::WeaponManager& weapons);
    // Slots 2 to 8 set the damage of the switch table; others change nothing.
    static void SetSlotDamage(int slot);

    // The damage the start-of-play set-up gives the weapon named `name`, if it knows it.
    static std::optional<float> StartingDamage(std::string_view name);

    static void reset_statics();
};
