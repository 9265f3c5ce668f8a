#pragma once
// The player's weapons, one row each, with everything that belongs to a
// weapon: the item name the weapon screen and the saved choice use, the
// first-person weapon object the play scene carries, its slot, its damage at
// the start of play and after a switch, how it is unlocked and for how much,
// its tile on the weapon screen, its shot's sound and the word a person reads.
// The per-shot damage, the weapon screen, the window and the bot read it; a
// new weapon is a new row (and its first-person look in the play scene).
//
// Rows are written with designated initialisers, so a field added later (a
// crosshair, a scope) needs no edit of the rows that leave it at its default.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "game/weapon_aim.h"

namespace game {

enum class WeaponUnlock {
    free,   // always unlocked
    coins,  // bought with coins
    video,  // unlocked by a watched video
};

// The silhouette of the weapon screen's tile.
enum class WeaponTile { knife, pistol, shotgun, smg, rifle, carbine, sniper, bow, katana };

// The recipe of a shot's sound.
enum class ShotSound {
    gun,    // a crack
    heavy,  // a longer, darker crack
    bow,    // a twang
    blade,  // a swish
};

struct WeaponRow {
    std::string_view item;        // the weapon screen's item and the saved "SelectedCArs"
    std::string_view kit_object;  // the play scene's first-person weapon object
    int slot = 0;                 // the first-person kit's slot, 1 and up, one weapon each
    float start_damage = 0;       // per hit when play starts with it
    // Per hit after a switch to it; none: the start damage (the knife and the katana).
    std::optional<float> switch_damage;
    WeaponUnlock unlock = WeaponUnlock::free;
    int price = 0;           // coins, for a coins unlock
    std::string_view title;  // the weapon screen's label: "Sniper rifle"
    std::string_view tile;   // the tile's sprite on the weapon screen
    WeaponTile tile_shape = WeaponTile::pistol;
    ShotSound sound = ShotSound::gun;
    bool close_range = false;  // a blade: the bot takes it only when nothing shoots
    WeaponAim aim = {};        // its crosshair, sight, zoom steps and sway (the window's)
    std::string_view word;     // how a person calls it in the run's lines: "sniper"
};

// A row leaves out the fields it keeps at their defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// clang-format off
inline constexpr std::array kWeapons{
    WeaponRow{.item = "knife", .kit_object = "knife", .slot = 1, .start_damage = 80,
              .title = "Hunting knife", .tile = "weapon_knife", .tile_shape = WeaponTile::knife,
              .sound = ShotSound::blade, .close_range = true,
              .aim = {.crosshair = false, .spread = 0},
              .word = "knife"},
    WeaponRow{.item = "M19", .kit_object = "M19", .slot = 2, .start_damage = 50,
              .switch_damage = 50, .title = "M19 pistol", .tile = "weapon_pistol",
              .tile_shape = WeaponTile::pistol,
              .aim = {.spread = 1},
              .word = "m19"},
    WeaponRow{.item = "Pickup_Sniper", .kit_object = "Sniper", .slot = 7, .start_damage = 850,
              .switch_damage = 500, .unlock = WeaponUnlock::coins, .price = 1500,
              .title = "Sniper rifle", .tile = "weapon_sniper", .tile_shape = WeaponTile::sniper,
              .sound = ShotSound::heavy,
              .aim = {.spread = 1.5f, .sight = Sight::scope, .zoom = {3, 6, 10}, .zoom_steps = 3,
                     .sway = 0.6f},
              .word = "sniper"},
    WeaponRow{.item = "Pickup_Shotgun", .kit_object = "Shotgun", .slot = 3, .start_damage = 50,
              .switch_damage = 50, .unlock = WeaponUnlock::coins, .price = 1000,
              .title = "Shotgun", .tile = "weapon_shotgun", .tile_shape = WeaponTile::shotgun,
              .aim = {.spread = 1.8f},
              .word = "shotgun"},
    WeaponRow{.item = "Pickup_MP5", .kit_object = "MP5", .slot = 4, .start_damage = 70,
              .switch_damage = 70, .unlock = WeaponUnlock::coins, .price = 2000, .title = "MP5",
              .tile = "weapon_smg", .tile_shape = WeaponTile::smg,
              .aim = {.spread = 1.3f, .sight = Sight::irons, .zoom = {1.4f, 1, 1},
                     .zoom_steps = 1, .sway = 0.15f},
              .word = "mp5"},
    WeaponRow{.item = "Pickup_AK47", .kit_object = "AK47", .slot = 5, .start_damage = 70,
              .switch_damage = 70, .unlock = WeaponUnlock::coins, .price = 3000,
              .title = "AK-47", .tile = "weapon_rifle", .tile_shape = WeaponTile::rifle,
              .aim = {.spread = 1.2f, .sight = Sight::irons, .zoom = {1.6f, 1, 1},
                     .zoom_steps = 1, .sway = 0.2f},
              .word = "ak47"},
    WeaponRow{.item = "Pickup_M4", .kit_object = "M4", .slot = 6, .start_damage = 70,
              .switch_damage = 70, .unlock = WeaponUnlock::coins, .price = 4000,
              .title = "M4 carbine", .tile = "weapon_carbine", .tile_shape = WeaponTile::carbine,
              .aim = {.spread = 1.1f, .sight = Sight::irons, .zoom = {1.7f, 1, 1},
                     .zoom_steps = 1, .sway = 0.15f},
              .word = "m4"},
    WeaponRow{.item = "BOW", .kit_object = "Bow", .slot = 8, .start_damage = 200,
              .switch_damage = 50, .unlock = WeaponUnlock::coins, .price = 1800,
              .title = "Hunting bow", .tile = "weapon_bow", .tile_shape = WeaponTile::bow,
              .sound = ShotSound::bow,
              .aim = {.spread = 1.2f},
              .word = "bow"},
    WeaponRow{.item = "Katana", .kit_object = "Katana", .slot = 9, .start_damage = 90,
              .unlock = WeaponUnlock::coins, .price = 2500, .title = "Katana",
              .tile = "weapon_katana", .tile_shape = WeaponTile::katana,
              .sound = ShotSound::blade, .close_range = true,
              .aim = {.crosshair = false, .spread = 0},
              .word = "katana"},
};
// clang-format on
#pragma GCC diagnostic pop

namespace detail {
constexpr bool weapons_are_complete(std::span<const WeaponRow> rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WeaponRow& w = rows[i];
        if (w.item.empty() || w.kit_object.empty() || w.slot < 1 || w.start_damage <= 0 ||
            w.title.empty() || w.tile.empty() || w.word.empty() || w.price < 0) {
            return false;
        }
        if (w.unlock == WeaponUnlock::coins && w.price <= 0) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (rows[j].item == w.item || rows[j].kit_object == w.kit_object ||
                rows[j].slot == w.slot || rows[j].tile == w.tile) {
                return false;
            }
        }
    }
    return true;
}
static_assert(weapons_are_complete(kWeapons),
              "every weapon needs its names, a slot, a damage, a tile and a price of its own");
}  // namespace detail

// The weapons the game plays with: kWeapons, or a test's table while a
// WeaponTableForTest lives.
std::span<const WeaponRow> weapons();

// The row of an item name, a first-person weapon object or a slot (names whole and
// case-sensitive); null when none has it.
const WeaponRow* weapon_of_item(std::string_view item);
const WeaponRow* weapon_of_kit_object(std::string_view object);
const WeaponRow* weapon_of_slot(int slot);
const WeaponRow* weapon_of_tile(std::string_view sprite);
// The row of an item or of a first-person weapon object.
const WeaponRow* weapon_named(std::string_view name);

// The damage per hit after a switch to `row`.
constexpr float switch_damage(const WeaponRow& row) {
    return row.switch_damage.value_or(row.start_damage);
}

// Puts another table in the game's place for its lifetime (a fixture with a tenth
// weapon); the rows must outlive it.
class WeaponTableForTest {
public:
    explicit WeaponTableForTest(std::span<const WeaponRow> rows);
    ~WeaponTableForTest();
    WeaponTableForTest(const WeaponTableForTest&) = delete;
    WeaponTableForTest& operator=(const WeaponTableForTest&) = delete;

private:
    std::span<const WeaponRow> saved_;
};

}  // namespace game
