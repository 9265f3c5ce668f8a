/*
 * Steps through two parallel lists, the item models and their unlock buttons, which share one
 * index. On start a forced level moves the sniper to the front of both lists and hides the step
 * buttons; other levels keep the lists as designed. A step switches model and panel together and
 * closes open dialogues. Playing asks the button at the index whether the item is unlocked, then
 * either passes the click on to it or saves the choice and loads the game scene.
 */
#include "frontend/CarSelectionScript.h"

#include <algorithm>
#include <string>

#include "economy/Auto_Unlock.h"
#include "economy/Items_.h"
#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/audio/audio.h"
#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

bool CarSelectionScript::UseAccel = false;
bool CarSelectionScript::UseSteerr = false;

void CarSelectionScript::reset_statics() {
    UseAccel = false;
    UseSteerr = false;
}

namespace {

// Built during static initialization, it hands the host the function that puts both flags back to
// false.
const host::ProcessReset reset_car_selection(&CarSelectionScript::reset_statics);

}  // namespace

bool CarSelectionScript::forces_sniper(int level) {
    // The text in check_lists repeats these levels, so a change here belongs there too. For
    // example, 12 is forced and 13 is not.
    constexpr int kForced[] = {4, 12, 15, 16, 19};
    return std::find(std::begin(kForced), std::end(kForced), level) != std::end(kForced);
}

void CarSelectionScript::show_item(std::size_t index, bool shown) {
    scene_ops::show(scene_ops::entry(All_Items, index), shown);
}

void CarSelectionScript::show_button_panel(std::size_t index, bool shown) {
    // The button must be tested before its object is asked for the parent; an empty entry leaves
    // the panels as they are.
    if (Items_* button = scene_ops::entry(Item_Buttons, index)) {
        scene_ops::show(button->object().parent(), shown);
    }
}

void CarSelectionScript::on_start() {
    Current_Item_Index = 0;
    // On other levels nothing is shown or hidden here, so the scene itself must start with the
    // first item and its panel visible.
    if (!forces_sniper(host::prefs().get_int(prefs_keys::Level))) return;

    for (const auto& entry : All_Items) {
        // The name decides here, not the position, so the right model stays visible wherever it
        // stands in the list.
        if (host::GameObject* item = entry.get()) item->set_active(item->name() == kSniper);
    }
    for (const auto& entry : Item_Buttons) {
        Items_* button = entry.get();
        if (!button) continue;
        host::GameObject& object = button->object();
        // Each panel is closed first and the sniper's reopened below, whatever state the scene was
        // designed with.
        scene_ops::show(object.parent(), false);
        if (object.name() == kSniper) {
            scene_ops::show(object.parent(), true);
            // The automatic purchase is switched on only for the sniper's button, and a button
            // without that component is accepted.
            if (auto* automatic = object.get<Auto_Unlock>()) automatic->set_enabled(true);
        }
    }
    // The scene keeps the sniper third in both lists; position 0, the shown one, becomes it.
    if (All_Items.size() > kSniperPosition && Item_Buttons.size() > kSniperPosition) {
        // This copies and doesn't swap: the former first item leaves the list and the sniper then
        // stands at both 0 and 2. The index stays 0, so PlayBtn finds the sniper's model and
        // button without a special case, and saves index 0 with the sniper's name.
        All_Items[0] = All_Items[kSniperPosition];
        Item_Buttons[0] = Item_Buttons[kSniperPosition];
    } else {
        host::log("CarSelectionScript on \"", object().name(), "\": the lists need \"", kSniper,
                  "\" in third place to force it; they have ", All_Items.size(), " and ",
                  Item_Buttons.size(), " entries");
    }
    // The other items are still in the lists, so the player must be kept from stepping to them.
    scene_ops::show(Forward_Btn, false);
    scene_ops::show(Reverse_Btn, false);
}

void CarSelectionScript::SelectNext() {
    // The index is raised before the test, so next is at least 1 and next - 1 can't wrap below
    // zero. With three items, index 1 moves to 2, while index 2 gives 3 and takes the restart
    // branch.
    const auto next = static_cast<std::size_t>(++Current_Item_Index);
    if (next < All_Items.size()) {
        show_item(next, true);
        show_item(next - 1, false);
        show_button_panel(next, true);
        show_button_panel(next - 1, false);
    } else {
        // Each list is hidden over its own length, so they needn't be equally long here. Hiding
        // comes before showing position 0, since the loops would otherwise hide it again.
        for (std::size_t i = 0; i < All_Items.size(); ++i) show_item(i, false);
        for (std::size_t i = 0; i < Item_Buttons.size(); ++i) show_button_panel(i, false);
        Current_Item_Index = 0;
        show_item(0, true);
        show_button_panel(0, true);
    }
    // An open dialogue belongs to the item just left.
    hide_dialogues();
    Click_Sound();
}

void CarSelectionScript::SelectPrev() {
    // Without this guard the index would become -1, and its cast to an unsigned position would be
    // huge. At the first item the dialogues still close and the click still plays.
    if (Current_Item_Index > 0) {
        const auto shown = static_cast<std::size_t>(--Current_Item_Index);
        show_item(shown, true);
        show_item(shown + 1, false);
        show_button_panel(shown, true);
        show_button_panel(shown + 1, false);
        host::log("current_Index", Current_Item_Index);
    }
    hide_dialogues();
    Click_Sound();
}

void CarSelectionScript::PlayBtn() {
    const auto index = static_cast<std::size_t>(Current_Item_Index);
    Items_* button = scene_ops::entry(Item_Buttons, index);
    host::GameObject* item = scene_ops::entry(All_Items, index);
    // Both are needed below: the button holds the lock state and the model supplies the saved
    // name. A missing one ends the call before anything is saved or loaded.
    if (!button || !item) {
        host::log("CarSelectionScript on \"", object().name(), "\": no item at position ", index);
        return;
    }
    if (!button->Item_Status) {
        host::log("Not Availabe");
        // The button's own handler opens the dialogue and makes the click, so no Click_Sound is
        // needed on this path. Nothing is saved.
        button->Button_Click();
        return;
    }
    host::Prefs& prefs = host::prefs();
    // Name and position are written together and saved before the scene changes.
    prefs.set_string(prefs_keys::SelectedCArs, item->name());
    prefs.set_int(prefs_keys::SelectedCArsIndex, Current_Item_Index);
    prefs.save();
    scene_ops::show(Loading_image, true);
    // Stopping comes before the click, so it can't cut the click off even if this object is the
    // main camera.
    if (auto* source = object().get<host::SoundSource>()) source->stop();
    Click_Sound();
    scene_ops::show(item->parent(), false);
    host::log("Current_Item_Index", item->name());
    host::world().load_scene("GamePlay");
}

void CarSelectionScript::hide_dialogues() {
    scene_ops::show(UnlockDialogue, false);
    scene_ops::show(WatchVideo_Dialogue, false);
    scene_ops::show(NoVideo_Dialogue, false);
}

void CarSelectionScript::Click_Sound() { scene_ops::click_on_main_camera(ClickSound); }

void CarSelectionScript::Goes_Free_Mode() {
    // The flag is static, so it outlives this component when the next scene loads.
    UseSteerr = true;
    Goes_Butten();
}

void CarSelectionScript::Goes_Career_Mode() {
    UseAccel = true;
    Goes_Butten();
}

void CarSelectionScript::Goes_Butten() {
    scene_ops::show(Loading_image, true);
    host::world().load_scene("Levels");
}

void CarSelectionScript::Back_Btn() { host::world().load_scene("Home"); }

namespace {

// Both lists pair up by position and name, and the forced levels need the
// sniper third in both.
void check_lists(const CarSelectionScript& s, host::CheckReport& report) {
    if (s.All_Items.size() != s.Item_Buttons.size()) {
        report.push_back("All_Items has " + std::to_string(s.All_Items.size()) +
                         " entries and Item_Buttons " + std::to_string(s.Item_Buttons.size()) +
                         "; each item needs its button at the same position");
    }
    // Only positions present in both lists are compared. With 4 and 3 entries, positions 0 to 2
    // are checked and the fourth is covered by the length report above.
    const std::size_t paired = std::min(s.All_Items.size(), s.Item_Buttons.size());
    for (std::size_t i = 0; i < paired; ++i) {
        const host::GameObject* item = s.All_Items[i].get();
        const Items_* button = s.Item_Buttons[i].get();
        if (!item || !button) continue;
        // The names must agree because the lock state is saved under the button object's name,
        // while PlayBtn saves the model's name.
        if (item->name() != button->object().name()) {
            report.push_back("All_Items[" + std::to_string(i) + "] is \"" + item->name() +
                             "\" but Item_Buttons[" + std::to_string(i) + "] is \"" +
                             button->object().name() + "\"; they must bear the same name");
        }
        // Both on_start and show_button_panel act on this parent.
        if (!button->object().parent()) {
            report.push_back("Item_Buttons[" + std::to_string(i) +
                             "] needs a parent object: the panel shown with its item");
        }
    }
    const std::size_t sniper = CarSelectionScript::kSniperPosition;
    // The order of the tests matters: the size guards the indexing and the pointer test guards the
    // name.
    const bool item_ok = s.All_Items.size() > sniper && s.All_Items[sniper].get() &&
                         s.All_Items[sniper]->name() == CarSelectionScript::kSniper;
    const bool button_ok = s.Item_Buttons.size() > sniper && s.Item_Buttons[sniper].get() &&
                           s.Item_Buttons[sniper]->object().name() == CarSelectionScript::kSniper;
    if (!item_ok || !button_ok) {
        // The position is written out as 2 in this text and must follow kSniperPosition if that
        // changes.
        report.push_back(std::string("All_Items[2] and Item_Buttons[2] must be \"") +
                         CarSelectionScript::kSniper + "\": levels 4, 12, 15, 16 and 19 force it");
    }
}

// clang-format off
const host::Reflect<CarSelectionScript> reflect_car_selection =
    host::Reflect<CarSelectionScript>("CarSelectionScript")
        .field("All_Items", &CarSelectionScript::All_Items).required().min_size(3)
        .field("Loading_image", &CarSelectionScript::Loading_image).required()
        .field("Item_Buttons", &CarSelectionScript::Item_Buttons).required().min_size(3)
        .field("UnlockDialogue", &CarSelectionScript::UnlockDialogue).required()
        .field("WatchVideo_Dialogue", &CarSelectionScript::WatchVideo_Dialogue).required()
        .field("NoVideo_Dialogue", &CarSelectionScript::NoVideo_Dialogue).required()
        .field("ClickSound", &CarSelectionScript::ClickSound)
        .field("Forward_Btn", &CarSelectionScript::Forward_Btn).required()
        .field("Reverse_Btn", &CarSelectionScript::Reverse_Btn).required()
        .check(check_lists)
        .op("SelectNext", &CarSelectionScript::SelectNext)
        .op("SelectPrev", &CarSelectionScript::SelectPrev)
        .op("PlayBtn", &CarSelectionScript::PlayBtn)
        .op("Click_Sound", &CarSelectionScript::Click_Sound)
        .op("Goes_Free_Mode", &CarSelectionScript::Goes_Free_Mode)
        .op("Goes_Career_Mode", &CarSelectionScript::Goes_Career_Mode)
        .op("Goes_Butten", &CarSelectionScript::Goes_Butten)
        .op("Back_Btn", &CarSelectionScript::Back_Btn);
// clang-format on

}  // namespace
