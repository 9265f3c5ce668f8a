/*
 * Registers the weapon's tunable fields by name and attaches a check that adds a message for each
 * broken rule.
 */
#include "host/kits/fps_weapon.h"

namespace host::fps {

namespace {
const Reflect<Weapon> reflect_weapon =
    Reflect<Weapon>("FirstPersonWeapon")
        .field("slot", &Weapon::slot)
        .field("kind", &Weapon::kind)
        .field("carried", &Weapon::carried)
        .field("automatic", &Weapon::automatic)
        .field("fire_interval", &Weapon::fire_interval)
        .field("magazine", &Weapon::magazine)
        .field("reload_time", &Weapon::reload_time)
        .field("range", &Weapon::range)
        .field("arrow_speed", &Weapon::arrow_speed)
        .field("rounds", &Weapon::rounds)
        .check([](const Weapon& w, CheckReport& report) {
            // Slot 0 is what WeaponManager::current_slot() returns for empty hands.
            if (w.slot < 1) {
                report.push_back("slot must be 1 or more, is " + std::to_string(w.slot));
            }
            if (w.fire_interval <= 0) {
                report.push_back("fire_interval must be above 0");
            }
            // With a magazine of 0 the weapon could never fire: drive() would ask for a reload,
            // and reload() would return because 0 rounds already count as full.
            if (w.uses_magazine() && w.magazine < 1) {
                report.push_back("magazine must be at least 1");
            }
        });
}  // namespace

}  // namespace host::fps
