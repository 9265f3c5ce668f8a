#pragma once
// The damage one hit of the player's weapon takes from a hunted animal:
// one process-wide number, set from the weapon carried. The first-person
// kit's weapon manager runs the start-of-play set-up when the play scene
// starts (keyed by the saved weapon name) and the slot setter when the
// player switches weapons; animals read the value on every hit.
//
// One table serves both: a weapon hits as hard after a switch as it does
// from the start (the sniper 850 and the bow 200 whichever way they came to
// hand; a separate switch table once made them 500 and 50, and gave the knife
// whatever the slot after the one in hand was worth). Nothing resets the
// value between plays: an unknown weapon name keeps the last play's damage,
// or 0 on the first play of a run, at which no animal can be killed.

#include <optional>
#include <string_view>

namespace host::fps {
class WeaponManager;
}

class ShotDamage {
public:
    static float Health_Decrease_Value;  // health per hit; 0 until first set

    // Reads "SelectedCArs"; on an exact match sets the manager's starting
    // slot and the damage of that weapon. Any other name changes neither.
    static void WeaponSetUp(host::fps::WeaponManager& weapons);
    // Slots 1 to 9 set the damage of the weapon of that slot; others change nothing.
    static void SetSlotDamage(int slot);

    // The damage the start-of-play set-up gives the weapon named `name`, if it knows it.
    static std::optional<float> StartingDamage(std::string_view name);

    static void reset_statics();
};
