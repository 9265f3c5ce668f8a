#pragma once
// The weapon table of the front-end fixtures' weapon screens (tests/fixtures/frontend and
// runner): the game's rows of their five items at the fixtures' prices, so that the screen's
// tests can buy cheaply and reach the video unlock.

#include <array>
#include <string_view>

#include "game/weapon_table.h"

namespace support {

struct FixturePrice {
    std::string_view item;
    game::WeaponUnlock unlock;
    int price;
};
inline constexpr FixturePrice kFixturePrices[] = {
    {"knife", game::WeaponUnlock::free, 0},
    {"M19", game::WeaponUnlock::coins, 800},
    {"Pickup_Sniper", game::WeaponUnlock::coins, 1500},
    {"Pickup_M4", game::WeaponUnlock::coins, 3000},
    {"BOW", game::WeaponUnlock::video, 0},
};

inline constexpr auto kFixtureWeapons = [] {
    std::array<game::WeaponRow, std::size(kFixturePrices)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const game::WeaponRow& row : game::kWeapons) {
            if (row.item == kFixturePrices[i].item) rows[i] = row;
        }
        rows[i].unlock = kFixturePrices[i].unlock;
        rows[i].price = kFixturePrices[i].price;
    }
    return rows;
}();

// Puts the fixtures' table in the game's place for its lifetime.
struct FixtureWeapons {
    game::WeaponTableForTest table{kFixtureWeapons};
};

}  // namespace support
