/*
 * Shows one weapon at a time from two parallel lists, models and their buttons, paired by
 * position. on_start creates the pairs the scene lacks, fills the buttons from the weapon table,
 * and on certain levels narrows the screen to the sniper. Current_Item_Index links the stepping to
 * PlayBtn, which saves an unlocked item and starts play, or passes the press to the button of a
 * locked one. Two static flags carry the chosen mode beyond this screen.
 */
#include "frontend/WeaponScreen.h"

#include <algorithm>
#include <string>

#include "economy/AutoPurchase.h"
#include "economy/ItemButton.h"
#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "game/weapon_table.h"
#include "host/audio/audio.h"
#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"

// Being static, the flags keep their values when the scene and this object are gone; reset_statics
// puts both back to false.
bool WeaponScreen::UseAccel = false;
bool WeaponScreen::UseSteerr = false;

void WeaponScreen::reset_statics() {
    UseAccel = false;
    UseSteerr = false;
}

namespace {

// Constructing this object hands reset_statics to the host, so no WeaponScreen has to exist for
// the reset to be known.
const host::ProcessReset reset_car_selection(&WeaponScreen::reset_statics);

}  // namespace

bool WeaponScreen::forces_sniper(int level) {
    // The message in check_lists names these levels too; change both together.
    constexpr int kForced[] = {4, 12, 15, 16, 19};
    return std::find(std::begin(kForced), std::end(kForced), level) != std::end(kForced);
}

void WeaponScreen::show_item(std::size_t index, bool shown) {
    scene_ops::show(scene_ops::entry(All_Items, index), shown);
}

void WeaponScreen::show_button_panel(std::size_t index, bool shown) {
    // The panel is the button's parent, so hiding it takes the button and its label along. An
    // empty entry is skipped.
    if (ItemButton* button = scene_ops::entry(Item_Buttons, index)) {
        scene_ops::show(button->object().parent(), shown);
    }
}

// Translates the table's unlock kind into the button's own. `free` leaves the switch and ends as
// `simple`, as would a value outside the listed cases.
ItemButton::Item_to_Pick WeaponScreen::unlock_of(game::WeaponUnlock unlock) {
    switch (unlock) {
        case game::WeaponUnlock::coins:
            return ItemButton::coins;
        case game::WeaponUnlock::video:
            return ItemButton::rewarded;
        case game::WeaponUnlock::free:
            break;
    }
    return ItemButton::simple;
}

namespace {

// A row titled "Rifle" with price 500 gives "Rifle: 500 coins" when sold for coins; the other two
// kinds ignore the price.
std::string label_of(const game::WeaponRow& row) {
    switch (row.unlock) {
        case game::WeaponUnlock::coins:
            return std::string(row.title) + ": " + std::to_string(row.price) + " coins";
        case game::WeaponUnlock::video:
            return std::string(row.title) + ": watch a video";
        case game::WeaponUnlock::free:
            break;
    }
    return std::string(row.title) + ": Free";
}

// The new object takes the other's place in its parent and its rectangle.
void copy_place(const host::GameObject& from, host::GameObject& to) {
    // Only the placement is copied; the caller adds images, texts and their settings.
    to.transform().set_local_position(from.transform().local_position());
    if (const auto* rect = from.get<host::UiRect>()) {
        auto& copy = to.add<host::UiRect>();
        copy.size = rect->size;
        copy.anchored_position = rect->anchored_position;
    }
}

}  // namespace

// Uses the last pair of the lists as the pattern for each table row whose item is not in All_Items
// by name. Each new pair is appended to both lists, so lists of equal length stay matched by
// position.
void WeaponScreen::add_missing_rows() {
    if (All_Items.empty() || Item_Buttons.empty()) return;
    // These point to the objects, not into the vectors, so they stay usable when the appends below
    // reallocate the lists.
    const host::GameObject* model = All_Items.back().get();
    const ItemButton* button = Item_Buttons.back().get();
    const host::GameObject* panel = button ? button->object().parent() : nullptr;
    // New models and panels become siblings of the pattern's, so both need a parent to be created
    // under.
    if (!model || !model->parent() || !panel || !panel->parent()) return;
    // The result of find is used without a test: the button type must stay registered as "Items_".
    const host::OpInfo* click = host::Registry::instance().find("Items_")->op("Button_Click");
    for (const game::WeaponRow& row : game::weapons()) {
        const std::string item(row.item);
        const bool listed = std::any_of(All_Items.begin(), All_Items.end(),
                                        [&](const auto& e) { return e && e->name() == item; });
        if (listed) continue;
        host::GameObject& new_model = model->parent()->create_child(item);
        // Created hidden, like the panel below; the stepping shows them when their position is
        // reached.
        new_model.set_active(false);
        host::GameObject& new_panel = panel->parent()->create_child("Panel_" + item);
        new_panel.set_active(false);
        new_panel.transform().set_local_position(panel->transform().local_position());
        for (const auto& child : panel->children()) {
            if (child->name() != "Label") continue;
            host::GameObject& label = new_panel.create_child("Label");
            copy_place(*child, label);
            // Only the colour is taken over. apply_weapon_table finds the child by its name
            // "Label" and writes the words.
            if (const auto* text = child->get<host::Text>())
                label.add<host::Text>().color = text->color;
        }
        // The button bears the item's name because apply_weapon_table looks up its row by that
        // name.
        host::GameObject& new_button = new_panel.create_child(item);
        copy_place(button->object(), new_button);
        // Added without a sprite; apply_weapon_table sets the tile, but only on a button that has
        // an image.
        new_button.add<host::Image>();
        ItemButton& new_item = new_button.add<ItemButton>();
        new_item.wallet = button->wallet;
        // Empty lock references are dropped, so the copy can hold fewer lock images than the
        // pattern.
        for (const auto& lock : button->lock_images) {
            if (!lock) continue;
            host::GameObject& new_lock = new_button.create_child(lock->name());
            copy_place(*lock, new_lock);
            if (const auto* image = lock->get<host::Image>()) {
                new_lock.add<host::Image>().sprite = image->sprite;
            }
            new_item.lock_images.emplace_back(new_lock);
        }
        host::Binding on_click;
        // The target is the new item, so a press reaches its own Button_Click and not the
        // pattern's.
        on_click.target = &new_item;
        on_click.op = click;
        new_button.add<host::Button>().on_click.push_back(on_click);
        All_Items.emplace_back(new_model);
        Item_Buttons.emplace_back(new_item);
    }
}

void WeaponScreen::apply_weapon_table() {
    for (const auto& entry : Item_Buttons) {
        ItemButton* button = entry.get();
        if (!button) continue;
        const game::WeaponRow* row = game::weapon_of_item(button->object().name());
        if (!row) {
            host::log("CarSelectionScript on \"", object().name(), "\": \"",
                      button->object().name(),
                      "\" is no weapon of the table; its scene values stay");
            continue;
        }
        // Unlock kind and price are set first, so the table's values are in place when
        // restore_lock runs.
        button->unlock = unlock_of(row->unlock);
        button->price = static_cast<float>(row->price);
        button->restore_lock();
        if (auto* tile = button->object().get<host::Image>())
            tile->sprite = host::Sprite(std::string(row->tile));
        host::GameObject* panel = button->object().parent();
        if (!panel) continue;
        for (const auto& child : panel->children()) {
            if (child->name() != "Label") continue;
            if (auto* label = child->get<host::Text>()) label->text = label_of(*row);
        }
    }
}

void WeaponScreen::on_start() {
    Current_Item_Index = 0;
    // This order matters: created buttons have no price, label or tile until apply_weapon_table
    // has visited them.
    add_missing_rows();
    apply_weapon_table();
    if (!forces_sniper(host::prefs().get_int(prefs_keys::Level))) return;

    for (const auto& entry : All_Items) {
        // Compares names, not positions, so each model except the sniper goes dark wherever it
        // stands in the list.
        if (host::GameObject* item = entry.get()) item->set_active(item->name() == kSniper);
    }
    for (const auto& entry : Item_Buttons) {
        ItemButton* button = entry.get();
        if (!button) continue;
        host::GameObject& object = button->object();
        // Each panel is hidden first, then the sniper's is shown again.
        scene_ops::show(object.parent(), false);
        if (object.name() == kSniper) {
            scene_ops::show(object.parent(), true);
            if (auto* automatic = object.get<AutoPurchase>()) automatic->set_enabled(true);
        }
    }
    // The scene keeps the sniper third in both lists; position 0, the shown one, becomes it.
    if (All_Items.size() > kSniperPosition && Item_Buttons.size() > kSniperPosition) {
        // PlayBtn reads position 0, as Current_Item_Index is 0 here. After the copy the sniper
        // stands at both 0 and 2, and the former first pair is no longer listed.
        All_Items[0] = All_Items[kSniperPosition];
        Item_Buttons[0] = Item_Buttons[kSniperPosition];
    } else {
        host::log("CarSelectionScript on \"", object().name(), "\": the lists need \"", kSniper,
                  "\" in third place to force it; they have ", All_Items.size(), " and ",
                  Item_Buttons.size(), " entries");
    }
    // Without the step buttons the player cannot move on from the forced weapon.
    scene_ops::show(Forward_Btn, false);
    scene_ops::show(Reverse_Btn, false);
}

void WeaponScreen::SelectNext() {
    // The index moves before the range test: with three items, a step from 2 gives 3, so
    // everything is hidden and the list starts again at 0.
    const auto next = static_cast<std::size_t>(++Current_Item_Index);
    if (next < All_Items.size()) {
        show_item(next, true);
        show_item(next - 1, false);
        show_button_panel(next, true);
        show_button_panel(next - 1, false);
    } else {
        for (std::size_t i = 0; i < All_Items.size(); ++i) show_item(i, false);
        // A loop of its own, since the two lists can differ in length.
        for (std::size_t i = 0; i < Item_Buttons.size(); ++i) show_button_panel(i, false);
        Current_Item_Index = 0;
        show_item(0, true);
        show_button_panel(0, true);
    }
    hide_dialogues();
    Click_Sound();
}

void WeaponScreen::SelectPrev() {
    // At the first item only the step is skipped; the dialogues still close and the click still
    // sounds.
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

void WeaponScreen::PlayBtn() {
    const auto index = static_cast<std::size_t>(Current_Item_Index);
    ItemButton* button = scene_ops::entry(Item_Buttons, index);
    host::GameObject* item = scene_ops::entry(All_Items, index);
    if (!button || !item) {
        host::log("CarSelectionScript on \"", object().name(), "\": no item at position ", index);
        return;
    }
    // A press on a locked item goes to its button, and this press neither saves a choice nor loads
    // a scene.
    if (!button->unlocked) {
        host::log("Not Availabe");
        button->Button_Click();
        return;
    }
    host::Prefs& prefs = host::prefs();
    prefs.set_string(prefs_keys::SelectedCArs, item->name());
    // On a forced level this stores 0, the position the sniper was copied to; the name above still
    // identifies it.
    prefs.set_int(prefs_keys::SelectedCArsIndex, Current_Item_Index);
    prefs.save();
    scene_ops::show(Loading_image, true);
    // Stops only the source on this object; the click that follows plays through the main camera.
    if (auto* source = object().get<host::SoundSource>()) source->stop();
    Click_Sound();
    // Hides the models' parent, and with it the shown model, behind the loading overlay.
    scene_ops::show(item->parent(), false);
    host::log("Current_Item_Index", item->name());
    host::world().load_scene("GamePlay");
}

void WeaponScreen::hide_dialogues() {
    scene_ops::show(UnlockDialogue, false);
    scene_ops::show(WatchVideo_Dialogue, false);
    scene_ops::show(NoVideo_Dialogue, false);
}

void WeaponScreen::Click_Sound() { scene_ops::click_on_main_camera(ClickSound); }

void WeaponScreen::Goes_Free_Mode() {
    // Set before the scene change, so the mode is already known when the next scene starts.
    UseSteerr = true;
    Goes_Butten();
}

void WeaponScreen::Goes_Career_Mode() {
    UseAccel = true;
    Goes_Butten();
}

void WeaponScreen::Goes_Butten() {
    scene_ops::show(Loading_image, true);
    host::world().load_scene("Levels");
}

void WeaponScreen::Back_Btn() { host::world().load_scene("Home"); }

namespace {

// Both lists pair up by position and name, and the forced levels need the
// sniper third in both.
void check_lists(const WeaponScreen& s, host::CheckReport& report) {
    if (s.All_Items.size() != s.Item_Buttons.size()) {
        report.push_back("All_Items has " + std::to_string(s.All_Items.size()) +
                         " entries and Item_Buttons " + std::to_string(s.Item_Buttons.size()) +
                         "; each item needs its button at the same position");
    }
    // The shorter length bounds the comparison, so unequal lists are reported above and still
    // checked as far as they pair up.
    const std::size_t paired = std::min(s.All_Items.size(), s.Item_Buttons.size());
    for (std::size_t i = 0; i < paired; ++i) {
        const host::GameObject* item = s.All_Items[i].get();
        const ItemButton* button = s.Item_Buttons[i].get();
        if (!item || !button) continue;
        if (item->name() != button->object().name()) {
            report.push_back("All_Items[" + std::to_string(i) + "] is \"" + item->name() +
                             "\" but Item_Buttons[" + std::to_string(i) + "] is \"" +
                             button->object().name() + "\"; they must bear the same name");
        }
        if (!button->object().parent()) {
            report.push_back("Item_Buttons[" + std::to_string(i) +
                             "] needs a parent object: the panel shown with its item");
        }
    }
    const std::size_t sniper = WeaponScreen::kSniperPosition;
    // The size test comes first, so a short list is never read past its end, and an empty
    // reference fails before its name is asked for.
    const bool item_ok = s.All_Items.size() > sniper && s.All_Items[sniper].get() &&
                         s.All_Items[sniper]->name() == WeaponScreen::kSniper;
    const bool button_ok = s.Item_Buttons.size() > sniper && s.Item_Buttons[sniper].get() &&
                           s.Item_Buttons[sniper]->object().name() == WeaponScreen::kSniper;
    if (!item_ok || !button_ok) {
        report.push_back(std::string("All_Items[2] and Item_Buttons[2] must be \"") +
                         WeaponScreen::kSniper + "\": levels 4, 12, 15, 16 and 19 force it");
    }
}

// clang-format off
const host::Reflect<WeaponScreen> reflect_car_selection =
    host::Reflect<WeaponScreen>("CarSelectionScript")
        .field("All_Items", &WeaponScreen::All_Items).required().min_size(3)
        .field("Loading_image", &WeaponScreen::Loading_image).required()
        .field("Item_Buttons", &WeaponScreen::Item_Buttons).required().min_size(3)
        .field("UnlockDialogue", &WeaponScreen::UnlockDialogue).required()
        .field("WatchVideo_Dialogue", &WeaponScreen::WatchVideo_Dialogue).required()
        .field("NoVideo_Dialogue", &WeaponScreen::NoVideo_Dialogue).required()
        .field("ClickSound", &WeaponScreen::ClickSound)
        .field("Forward_Btn", &WeaponScreen::Forward_Btn).required()
        .field("Reverse_Btn", &WeaponScreen::Reverse_Btn).required()
        .check(check_lists)
        .op("SelectNext", &WeaponScreen::SelectNext)
        .op("SelectPrev", &WeaponScreen::SelectPrev)
        .op("PlayBtn", &WeaponScreen::PlayBtn)
        .op("Click_Sound", &WeaponScreen::Click_Sound)
        .op("Goes_Free_Mode", &WeaponScreen::Goes_Free_Mode)
        .op("Goes_Career_Mode", &WeaponScreen::Goes_Career_Mode)
        .op("Goes_Butten", &WeaponScreen::Goes_Butten)
        .op("Back_Btn", &WeaponScreen::Back_Btn);
// clang-format on

}  // namespace
