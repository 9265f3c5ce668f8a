/*
 * Finds weapon rows by item, object, slot or tile in one shared table view, which a test can swap
 * for a while.
 */
#include "game/weapon_table.h"

namespace game {
namespace {

std::span<const WeaponRow> current_table = kWeapons;

template <typename Match>
const WeaponRow* find_row(Match match) {
    for (const WeaponRow& row : current_table) {
        if (match(row)) return &row;
    }
    return nullptr;
}

}  // namespace

std::span<const WeaponRow> weapons() { return current_table; }

const WeaponRow* weapon_of_item(std::string_view item) {
    return find_row([&](const WeaponRow& r) { return r.item == item; });
}

const WeaponRow* weapon_of_kit_object(std::string_view object) {
    return find_row([&](const WeaponRow& r) { return r.kit_object == object; });
}

const WeaponRow* weapon_of_slot(int slot) {
    return find_row([&](const WeaponRow& r) { return r.slot == slot; });
}

const WeaponRow* weapon_of_tile(std::string_view sprite) {
    return find_row([&](const WeaponRow& r) { return r.tile == sprite; });
}

const WeaponRow* weapon_named(std::string_view name) {
    // Items win over objects: "Sniper" is no item in kWeapons, so the object search finds the
    // Pickup_Sniper row.
    if (const WeaponRow* row = weapon_of_item(name)) return row;
    return weapon_of_kit_object(name);
}

// Saves the table in force before replacing it, so nested instances must end in reverse order to
// restore the right one.
WeaponTableForTest::WeaponTableForTest(std::span<const WeaponRow> rows) : saved_(current_table) {
    current_table = rows;
}

WeaponTableForTest::~WeaponTableForTest() { current_table = saved_; }

}  // namespace game
