/*
 * Steps through a list of scene objects with one index, keeping the object at that index shown. A
 * step forward wraps round at the end, a step back stops at the first, and a completed step closes
 * the dialogues. Playing saves the shown object's name, puts up the loading overlay and leaves the
 * scene after a short routine. The remaining buttons open lock dialogues or load other scenes.
 */
#include "frontend/CarSelectionScript1.h"

#include <string>

#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

// A time scale of 0 left by an earlier scene would keep the scaled wait in DelayForAdd from
// ending.
void CarSelectionScript1::on_create() { host::world().set_time_scale(1); }

// Set once more, which overrides a change made between creation and start.
void CarSelectionScript1::on_start() { host::world().set_time_scale(1); }

void CarSelectionScript1::hide_dialogues() {
    scene_ops::show(Dailouge, false);
    scene_ops::show(Dialouge2, false);
    scene_ops::show(LockDialogues_Btn, false);
}

void CarSelectionScript1::Next_SwitchCar() {
    // Raised before the test, so next - 1 is never below 0. With three entries, index 2 gives 3
    // and restarts at 0.
    const auto next = static_cast<std::size_t>(++CurrentcarIndex);
    if (next < CarSelectionCamra.size()) {
        scene_ops::show(scene_ops::entry(CarSelectionCamra, next), true);
        scene_ops::show(scene_ops::entry(CarSelectionCamra, next - 1), false);
    } else {
        // All are hidden before the first is shown, so the order also works for a list of one,
        // where the same entry is hidden and shown again.
        for (const auto& entry : CarSelectionCamra) scene_ops::show(entry, false);
        CurrentcarIndex = 0;
        scene_ops::show(scene_ops::entry(CarSelectionCamra, 0), true);
    }
    hide_dialogues();
    // Looked up again because the index may have been reset to 0. The entry can be empty, in which
    // case an empty name is logged.
    const host::GameObject* shown =
        scene_ops::entry(CarSelectionCamra, static_cast<std::size_t>(CurrentcarIndex));
    host::log("naaaaaa", shown ? shown->name() : std::string());
}

void CarSelectionScript1::Previous_SwitchCar() {
    // At the first entry even the open dialogues stay as they are.
    if (CurrentcarIndex == 0) return;
    // The index is above 0 here, so the lowered value is still a valid position.
    const auto shown = static_cast<std::size_t>(--CurrentcarIndex);
    scene_ops::show(scene_ops::entry(CarSelectionCamra, shown), true);
    scene_ops::show(scene_ops::entry(CarSelectionCamra, shown + 1), false);
    host::log("jhghjk", CurrentcarIndex);
    hide_dialogues();
}

void CarSelectionScript1::Play_Btn_Selection() {
    host::GameObject* entry =
        scene_ops::entry(CarSelectionCamra, static_cast<std::size_t>(CurrentcarIndex));
    // Tested before the name is read; an empty entry leaves the saved choice and the scene
    // unchanged.
    if (!entry) {
        host::log("CarSelectionScript1 on \"", object().name(), "\": no entry at position ",
                  CurrentcarIndex);
        return;
    }
    // CarSelectionScript saves its choice under this same key, so the later of the two replaces
    // the earlier. No index is stored here.
    host::prefs().set_string(prefs_keys::SelectedCArs, entry->name());
    host::prefs().save();
    host::log("naaaaaa", entry->name());
    entry->set_active(false);
    scene_ops::show(Loading_image, true);
    // The load is left to a routine so that the overlay put up above can be seen first.
    start_routine(DelayForAdd());
}

host::Routine CarSelectionScript1::DelayForAdd() {
    // Half a second of scaled game time, so pausing the game would hold up the load.
    co_await host::wait(0.5);
    host::world().load_scene("LevelSelection2");
}

void CarSelectionScript1::LockDialogue_Btn() {
    // Nothing writes either mark, so both entries read as locked.
    const host::Prefs& prefs = host::prefs();
    // Only positions 1 and 2 have a lock dialogue, each with its own saved mark; at other
    // positions the call does nothing.
    if (CurrentcarIndex == 1 &&
        prefs.get_string(prefs_keys::Comp_Lock) != prefs_values::Comp_Azad) {
        scene_ops::show(Dailouge, true);
    } else if (CurrentcarIndex == 2 &&
               prefs.get_string(prefs_keys::Carotourus_Lock) != prefs_values::carotourus_azad) {
        scene_ops::show(Dialouge2, true);
    }
}

void CarSelectionScript1::Cancel_Btn() {
    scene_ops::show(Dailouge, true);
    scene_ops::show(Dialouge2, true);
}

void CarSelectionScript1::Goes_Free_Mode() {
    // The overlay goes up before the load is requested, as in Goes_Career_Mode.
    scene_ops::show(Loading_image, true);
    host::world().load_scene("FreeMode");
}

void CarSelectionScript1::Goes_Career_Mode() {
    scene_ops::show(Loading_image, true);
    host::world().load_scene("SceneChooseScreen");
}

// Returns to the scene where CarSelectionScript runs, without the overlay.
void CarSelectionScript1::Back_Btn() { host::world().load_scene("CarChooseScene"); }

namespace {

// clang-format off
const host::Reflect<CarSelectionScript1> reflect_car_selection1 =
    host::Reflect<CarSelectionScript1>("CarSelectionScript1")
        .field("clickSound", &CarSelectionScript1::clickSound)
        .field("CarSelectionCamra", &CarSelectionScript1::CarSelectionCamra).required().min_size(1)
        .field("Loading_image", &CarSelectionScript1::Loading_image).required()
        .field("ObjectiveDialogue", &CarSelectionScript1::ObjectiveDialogue)
        .field("MainCanves", &CarSelectionScript1::MainCanves)
        .field("Btn1", &CarSelectionScript1::Btn1)
        .field("Btn2", &CarSelectionScript1::Btn2)
        .field("Dailouge", &CarSelectionScript1::Dailouge).required()
        .field("Dialouge2", &CarSelectionScript1::Dialouge2).required()
        .field("LockDialogues_Btn", &CarSelectionScript1::LockDialogues_Btn).required()
        .op("Next_SwitchCar", &CarSelectionScript1::Next_SwitchCar)
        .op("Previous_SwitchCar", &CarSelectionScript1::Previous_SwitchCar)
        .op("Play_Btn_Selection", &CarSelectionScript1::Play_Btn_Selection)
        .op("LockDialogue_Btn", &CarSelectionScript1::LockDialogue_Btn)
        .op("Cancel_Btn", &CarSelectionScript1::Cancel_Btn)
        .op("Goes_Free_Mode", &CarSelectionScript1::Goes_Free_Mode)
        .op("Goes_Career_Mode", &CarSelectionScript1::Goes_Career_Mode)
        .op("Back_Btn", &CarSelectionScript1::Back_Btn);
// clang-format on

}  // namespace
