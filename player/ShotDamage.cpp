#include "player/ShotDamage.h"

#include "game/prefs_keys.h"
#include "host/core/process_reset.h"
#include "host/core/world.h"
#include "host/kits/fps_ports.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/scene/shared_values.h"
#include "host/store/prefs.h"

namespace {

struct StartOfPlay {
    std::string_view name;  // "SelectedCArs", compared whole and case-sensitive
    int slot;
    float damage;
};
constexpr StartOfPlay kStartOfPlay[] = {
    {"knife", 1, 80},          {"M19", 2, 50},         {"Pickup_Shotgun", 3, 50},
    {"Pickup_MP5", 4, 70},     {"Pickup_AK47", 5, 70}, {"Pickup_M4", 6, 70},
    {"Pickup_Sniper", 7, 850}, {"BOW", 8, 200},        {"Katana", 9, 90},
};

const StartOfPlay* find_weapon(std::string_view name) {
    for (const auto& row : kStartOfPlay) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

}  // namespace

float ShotDamage::Health_Decrease_Value = 0.0f;

void ShotDamage::WeaponSetUp(host::fps::WeaponManager& weapons) {
    const std::string name = host::prefs().get_string(prefs_keys::SelectedCArs);
    if (const StartOfPlay* row = find_weapon(name)) {
        weapons.starting_slot = row->slot;
        Health_Decrease_Value = row->damage;
    }
}

void ShotDamage::SetSlotDamage(int slot) {
    for (const auto& row : kStartOfPlay) {
        if (row.slot == slot) Health_Decrease_Value = row.damage;
    }
}

std::optional<float> ShotDamage::StartingDamage(std::string_view name) {
    if (const StartOfPlay* row = find_weapon(name)) return row->damage;
    return std::nullopt;
}

void ShotDamage::reset_statics() { Health_Decrease_Value = 0.0f; }

namespace {
const host::ProcessReset reset_per_shot_damage(&ShotDamage::reset_statics);
const host::SharedValue<float> shared_damage("PerShotDamage.Health_Decrease_Value",
                                             &ShotDamage::Health_Decrease_Value);

// The kit's weapon manager runs the game's set-up and slot setter through its ports.
const bool ports_installed = [] {
    host::fps::ports().start_of_play = &ShotDamage::WeaponSetUp;
    host::fps::ports().slot_setter = &ShotDamage::SetSlotDamage;
    return true;
}();
}  // namespace
