#pragma once
// One first-person weapon: a child object of the weapon manager's object,
// shown while it is the weapon in hand. Its numbers are the designer's.

#include <string_view>
#include <utility>

#include "host/core/component.h"
#include "host/core/reflect.h"

namespace host::fps {

enum class WeaponKind {
    bullet = 0,  // a ray over `range`
    melee = 1,   // a short ray over `range`, no magazine
    arrow = 2,   // a projectile that flies under gravity and sticks
};

class Weapon : public Component {
public:
    int slot = 1;  // weapon slot, 1 and up; one weapon per slot
    WeaponKind kind = WeaponKind::bullet;
    bool carried = true;         // false: not in the player's hands until picked up
    bool automatic = false;      // true: fires while the trigger is held
    float fire_interval = 0.2f;  // seconds between shots, > 0
    int magazine = 10;           // rounds per magazine, >= 1; melee ignores it
    float reload_time = 1.5f;    // seconds of scaled game time, >= 0
    float range = 300;           // world units, > 0
    float arrow_speed = 40;      // arrows: world units per second at release
    int rounds = -1;             // in the magazine now; -1: a full magazine at start

    bool uses_magazine() const { return kind != WeaponKind::melee; }
};

}  // namespace host::fps

template <>
struct host::EnumNames<host::fps::WeaponKind> {
    static constexpr std::string_view type_name = "WeaponKind";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {0, "bullet"}, {1, "melee"}, {2, "arrow"}};
};
