/*
 * Steps through a list of entries and turns the shown one into a saved choice. shown_index is
 * shared by the stepping, the lock dialogues and the choice. Both step methods move it and close
 * the dialogues, which belonged to the entry just left. Play_Btn_Selection saves the entry's name
 * first and leaves through DelayForAdd; the mode and back buttons load their scenes directly.
 */
#include "frontend/SidearmScreen.h"

#include <string>

#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

void SidearmScreen::on_create() { host::world().set_time_scale(1); }

// No entry is shown or hidden here, so the scene itself must start with the first one visible, to
// match shown_index 0.
void SidearmScreen::on_start() { host::world().set_time_scale(1); }

void SidearmScreen::hide_dialogues() {
    scene_ops::show(first_lock_dialogue, false);
    scene_ops::show(second_lock_dialogue, false);
    scene_ops::show(LockDialogues_Btn, false);
}

void SidearmScreen::Next_SwitchCar() {
    // The index moves before the range test. With three entries, a step from 2 gives 3, which
    // fails the test and wraps to 0 below.
    const auto next = static_cast<std::size_t>(++shown_index);
    if (next < entries.size()) {
        scene_ops::show(scene_ops::entry(entries, next), true);
        scene_ops::show(scene_ops::entry(entries, next - 1), false);
    } else {
        // Hiding comes before showing the first entry. In a list of one, the last entry is also
        // the first, and the reverse order would leave it hidden.
        for (const auto& entry : entries) scene_ops::show(entry, false);
        shown_index = 0;
        scene_ops::show(scene_ops::entry(entries, 0), true);
    }
    hide_dialogues();
    const host::GameObject* shown =
        scene_ops::entry(entries, static_cast<std::size_t>(shown_index));
    host::log("naaaaaa", shown ? shown->name() : std::string());
}

void SidearmScreen::Previous_SwitchCar() {
    // At the first entry even the open dialogues stay as they are.
    if (shown_index == 0) return;
    // The index is at least 1 here, so it cannot drop below 0. The entry just left is then at
    // shown + 1.
    const auto shown = static_cast<std::size_t>(--shown_index);
    scene_ops::show(scene_ops::entry(entries, shown), true);
    scene_ops::show(scene_ops::entry(entries, shown + 1), false);
    host::log("jhghjk", shown_index);
    hide_dialogues();
}

void SidearmScreen::Play_Btn_Selection() {
    host::GameObject* entry = scene_ops::entry(entries, static_cast<std::size_t>(shown_index));
    // A position without an object ends here, with nothing saved and no scene loaded.
    if (!entry) {
        host::log("CarSelectionScript1 on \"", object().name(), "\": no entry at position ",
                  shown_index);
        return;
    }
    // The object's name is the stored value, so renaming an entry in the scene changes what gets
    // saved.
    host::prefs().set_string(prefs_keys::SelectedCArs, entry->name());
    // Flushed before the half-second wait, so the choice does not depend on the scene change.
    host::prefs().save();
    host::log("naaaaaa", entry->name());
    entry->set_active(false);
    scene_ops::show(Loading_image, true);
    start_routine(DelayForAdd());
}

host::Routine SidearmScreen::DelayForAdd() {
    co_await host::wait(0.5);
    host::world().load_scene("LevelSelection2");
}

void SidearmScreen::LockDialogue_Btn() {
    // Nothing writes either mark, so both entries read as locked.
    const host::Prefs& prefs = host::prefs();
    // Positions other than 1 and 2 match neither branch, so no dialogue opens for them.
    if (shown_index == 1 && prefs.get_string(prefs_keys::Comp_Lock) != prefs_values::Comp_Azad) {
        scene_ops::show(first_lock_dialogue, true);
    } else if (shown_index == 2 &&
               prefs.get_string(prefs_keys::Carotourus_Lock) != prefs_values::carotourus_azad) {
        scene_ops::show(second_lock_dialogue, true);
    }
}

void SidearmScreen::Cancel_Btn() {
    scene_ops::show(first_lock_dialogue, true);
    scene_ops::show(second_lock_dialogue, true);
}

void SidearmScreen::Goes_Free_Mode() {
    scene_ops::show(Loading_image, true);
    host::world().load_scene("FreeMode");
}

void SidearmScreen::Goes_Career_Mode() {
    scene_ops::show(Loading_image, true);
    host::world().load_scene("SceneChooseScreen");
}

void SidearmScreen::Back_Btn() { host::world().load_scene("CarChooseScene"); }

namespace {

// clang-format off
const host::Reflect<SidearmScreen> reflect_car_selection1 =
    host::Reflect<SidearmScreen>("CarSelectionScript1")
        .field("clickSound", &SidearmScreen::clickSound)
        .field("CarSelectionCamra", &SidearmScreen::entries).required().min_size(1)
        .field("Loading_image", &SidearmScreen::Loading_image).required()
        .field("ObjectiveDialogue", &SidearmScreen::ObjectiveDialogue)
        .field("MainCanves", &SidearmScreen::main_canvas)
        .field("Btn1", &SidearmScreen::Btn1)
        .field("Btn2", &SidearmScreen::Btn2)
        .field("Dailouge", &SidearmScreen::first_lock_dialogue).required()
        .field("Dialouge2", &SidearmScreen::second_lock_dialogue).required()
        .field("LockDialogues_Btn", &SidearmScreen::LockDialogues_Btn).required()
        .op("Next_SwitchCar", &SidearmScreen::Next_SwitchCar)
        .op("Previous_SwitchCar", &SidearmScreen::Previous_SwitchCar)
        .op("Play_Btn_Selection", &SidearmScreen::Play_Btn_Selection)
        .op("LockDialogue_Btn", &SidearmScreen::LockDialogue_Btn)
        .op("Cancel_Btn", &SidearmScreen::Cancel_Btn)
        .op("Goes_Free_Mode", &SidearmScreen::Goes_Free_Mode)
        .op("Goes_Career_Mode", &SidearmScreen::Goes_Career_Mode)
        .op("Back_Btn", &SidearmScreen::Back_Btn);
// clang-format on

}  // namespace
