/*
 * Turns weapon names and slots into the single damage number by looking them up in the weapon
 * table. The start of play goes by name and also arranges the manager's slots; later switches go
 * by slot. The kit reaches both through ports filled at load, and a lookup that finds no row
 * leaves the number as it is.
 */
#include "player/ShotDamage.h"

#include "game/prefs_keys.h"
#include "game/weapon_table.h"
#include "host/core/process_reset.h"
#include "host/core/world.h"
#include "host/kits/fps_ports.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/scene/shared_values.h"
#include "host/store/prefs.h"

float ShotDamage::Health_Decrease_Value = 0.0f;

void ShotDamage::WeaponSetUp(host::fps::WeaponManager& weapons) {
    // A first-person weapon named as a row of the table sits in the row's slot.
    for (const auto& weapon : weapons.all()) {
        if (!weapon) continue;
        if (const game::WeaponRow* row = game::weapon_of_kit_object(weapon->object().name())) {
            // Slots are assigned before the starting slot is chosen below, so that number already
            // refers to the table's layout. Weapons without a row keep the slot they had.
            weapon->slot = row->slot;
        }
    }
    const std::string name = host::prefs().get_string(prefs_keys::SelectedCArs);
    if (const game::WeaponRow* row = game::weapon_of_item(name)) {
        weapons.starting_slot = row->slot;
        Health_Decrease_Value = row->start_damage;
    }
}

void ShotDamage::SetSlotDamage(int slot) {
    if (const game::WeaponRow* row = game::weapon_of_slot(slot)) {
        Health_Decrease_Value = game::switch_damage(*row);
    }
}

std::optional<float> ShotDamage::StartingDamage(std::string_view name) {
    if (const game::WeaponRow* row = game::weapon_of_item(name)) return row->start_damage;
    return std::nullopt;
}

void ShotDamage::reset_statics() { Health_Decrease_Value = 0.0f; }

namespace {
const host::ProcessReset reset_per_shot_damage(&ShotDamage::reset_statics);
const host::SharedValue<float> shared_damage("PerShotDamage.Health_Decrease_Value",
                                             &ShotDamage::Health_Decrease_Value);

// The kit's weapon manager runs the game's set-up and slot setter through its ports.
const bool ports_installed = [] {
    // Static initialisation fills the ports; the functions are static members, so no ShotDamage
    // object has to exist.
    host::fps::ports().start_of_play = &ShotDamage::WeaponSetUp;
    host::fps::ports().slot_setter = &ShotDamage::SetSlotDamage;
    return true;
}();
}  // namespace
