/*
 * Opens the level buttons according to the stored progress and turns a press into a saved level
 * and a scene change. on_start reads the highest unlocked level and has unlockLevels hide that
 * many lock overlays. A press arrives in myBtnUpFunctions, which asks the store again, saves the
 * choice and leaves the scene through delay(). check_buttons guards the link between a button's
 * position and the number it passes.
 */
#include "frontend/LevelGrid.h"

#include <algorithm>
#include <string>

#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"

void LevelGrid::on_start() {
    host::Prefs& prefs = host::prefs();
    // Not flushed: the first level choice flushes it along with "Level".
    if (prefs.get_int(prefs_keys::unlocking_no_pref) == 0) {
        prefs.set_int(prefs_keys::unlocking_no_pref, 1);
    }
    // Read back after the default is written, so a fresh store gives 1 here.
    unlocking_no = prefs.get_int(prefs_keys::unlocking_no_pref);
    unlockLevels(unlocking_no);
}

void LevelGrid::unlockLevels(int num) {
    // Negative numbers become 0 before the conversion to an unsigned type, where -1 would turn
    // into a huge count. With 20 buttons, 25 gives 20 and -1 gives 0.
    const auto count = std::min<std::size_t>(std::max(num, 0), Buttons.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (host::GameObject* button = Buttons[i].get())
            scene_ops::show(button->child_or_null(0), false);
    }
}

void LevelGrid::myBtnUpFunctions(int btn) {
    host::Prefs& prefs = host::prefs();
    // With 5 stored, buttons 1 to 5 pass; 6 returns before any sound, save or scene change.
    if (prefs.get_int(prefs_keys::unlocking_no_pref) < btn) return;
    host::log("ffffff");
    scene_ops::click_on_main_camera(clickSound);
    // Flushed before the pause, so the choice holds even if the scene change never comes.
    prefs.set_int(prefs_keys::Level, btn);
    prefs.save();
    scene_ops::show(loadingImage, true);
    // The load runs in a routine, which leaves the overlay and the click half a second before the
    // scene goes.
    start_routine(delay());
    host::log("Button---Level_No.", btn);
}

host::Routine LevelGrid::delay() {
    co_await host::wait(0.5);
    host::world().load_scene("CarChooseScene");
}

void LevelGrid::Back_Butten() { host::world().load_scene("CarChooseScene"); }

void LevelGrid::BackButton_OnClickListener() {
    scene_ops::show(loadingImage, true);
    host::world().load_scene("MAinMenu");
}

void LevelGrid::levelSelect(int level) {
    levelNum = level + 1;
    host::log("(levelSelect)Level Number ", levelNum, " is Clicked ");
}

namespace {

// Every level button needs its overlay child, and a button bound to the grid
// must pass its own level number.
void check_buttons(const LevelGrid& grid, host::CheckReport& report) {
    for (std::size_t i = 0; i < grid.Buttons.size(); ++i) {
        const host::GameObject* button = grid.Buttons[i].get();
        if (!button) continue;
        const std::string where = "Buttons[" + std::to_string(i) + "] (\"" + button->name() + "\")";
        if (button->child_count() == 0) {
            report.push_back(where + " needs a first child: its lock overlay");
        }
        const auto* widget = button->get<host::Button>();
        if (!widget) continue;
        // A binding to the grid may sit in any of the three event lists, so all are searched;
        // other targets and operations are ignored.
        for (const auto* list : {&widget->on_press, &widget->on_release, &widget->on_click}) {
            for (const host::Binding& b : *list) {
                if (b.target.get() != &grid || !b.op || b.op->name != "myBtnUpFunctions") continue;
                const int* level = std::get_if<int>(&b.arg);
                // Positions count from 0 and levels from 1: Buttons[4] must pass 5. A wrong number
                // would test and save a different level from the one whose overlay was hidden.
                const int expected = static_cast<int>(i) + 1;
                if (!level || *level != expected) {
                    report.push_back(where + " calls myBtnUpFunctions with " +
                                     (level ? std::to_string(*level) : std::string("no level")) +
                                     "; it must pass its own level " + std::to_string(expected));
                }
            }
        }
    }
}

// clang-format off
const host::Reflect<LevelGrid> reflect_mission_selection =
    host::Reflect<LevelGrid>("MissionSelection")
        .field("clickSound", &LevelGrid::clickSound)
        .field("loadingImage", &LevelGrid::loadingImage).required()
        .field("Buttons", &LevelGrid::Buttons).required().min_size(LevelGrid::kLevels)
        .field("unlocking_no", &LevelGrid::unlocking_no)
        .check(check_buttons)
        .op("myBtnUpFunctions", &LevelGrid::myBtnUpFunctions)
        .op("Back_Butten", &LevelGrid::Back_Butten)
        .op("BackButton_OnClickListener", &LevelGrid::BackButton_OnClickListener);
// clang-format on

}  // namespace
