/*
 * Turns the weapon screen's scene file into plain records, picks one of them by word or by level,
 * and writes the saved state needed to play with it. Both lookups return pointers into the
 * caller's vector, so it must stay alive and unchanged while the picked record is in use.
 */
#include "app/autopilot/weapon_list.h"

#include "app/autopilot/weapon_chooser.h"
#include "frontend/WeaponScreen.h"
#include "game/prefs_keys.h"
#include "game/weapon_table.h"
#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs.h"

namespace app {

std::vector<WeaponItem> weapon_items(const std::filesystem::path& scenes, std::string& error) {
    constexpr std::string_view kScene = "CarChooseScene";
    std::vector<WeaponItem> items;
    // The world and scene last only for this call, so each record takes its own copy of the name,
    // unlock kind and price.
    host::World world;
    host::Scene scene(world, std::string(kScene));
    host::SceneProblems problems;
    const host::SceneFiles files(scenes);
    if (!files.build(kScene, scene, problems)) {
        error = "cannot read the weapon screen from " + host::shown_path(files.file_of(kScene));
        if (!problems.empty()) error += ": " + problems.front().text();
        return items;
    }
    const WeaponScreen* screen = scene.find_first_including_inactive<WeaponScreen>();
    if (!screen) {
        error = "the weapon screen " + host::shown_path(files.file_of(kScene)) +
                " has no CarSelectionScript";
        return items;
    }
    for (std::size_t i = 0; i < screen->All_Items.size(); ++i) {
        const host::GameObject* item = screen->All_Items[i].get();
        // Skipped entries make the result shorter than All_Items, so a position in the result need
        // not be a position on the screen.
        if (!item) continue;
        WeaponItem entry{item->name()};
        // The screen takes a weapon's unlock and price from the table when it starts.
        if (const game::WeaponRow* row = game::weapon_of_item(item->name())) {
            entry.unlock = WeaponScreen::unlock_of(row->unlock);
            entry.cost = static_cast<float>(row->price);
        } else if (i < screen->Item_Buttons.size()) {
            // Used only for an item the table does not know, with the button at the same index.
            // With neither, the record keeps its defaults: simple and 0.
            if (const ItemButton* button = screen->Item_Buttons[i].get()) {
                entry.unlock = button->unlock;
                entry.cost = button->price;
            }
        }
        items.push_back(std::move(entry));
    }
    return items;
}

const WeaponItem* find_weapon(const std::vector<WeaponItem>& items, std::string_view word) {
    for (const WeaponItem& item : items) {
        if (WeaponChooser::names(word, item.name)) return &item;
    }
    return nullptr;
}

const WeaponItem* forced_weapon(const std::vector<WeaponItem>& items, int level) {
    return WeaponScreen::forces_sniper(level) ? find_weapon(items, WeaponScreen::kSniper) : nullptr;
}

void prepare_level_store(host::Prefs& prefs, int level, const WeaponItem* weapon) {
    // Progress is only ever raised: for level 5, a saved 3 becomes 5 and a saved 8 stays.
    if (prefs.get_int(prefs_keys::unlocking_no_pref) < level)
        prefs.set_int(prefs_keys::unlocking_no_pref, level);
    if (weapon) {
        // Each unlock kind has its own saved keys, and a coins item needs both of its flags. A
        // simple item needs none and is just selected below.
        if (weapon->unlock == ItemButton::rewarded) {
            prefs.set_int(prefs_keys::Item_video(weapon->name), 1);
        } else if (weapon->unlock == ItemButton::coins) {
            prefs.set_int(prefs_keys::Item_Cash(weapon->name), 1);
            prefs.set_int(prefs_keys::Item_Status(weapon->name), 1);
        }
        prefs.set_string(prefs_keys::SelectedCArs, weapon->name);
    }
}

}  // namespace app
