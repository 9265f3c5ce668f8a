#pragma once
// The weapon choice "CarChooseScene": one item shown at a time, stepped
// through with the next and previous buttons, unlocked through the wallet and
// played with. The scene lays out each item's panel; how it is unlocked, its
// price, its tile and its label come from its row of the weapon table, and a
// row the scene does not list is added after the last item, laid out as it is. The levels that
// force the sniper rifle reduce the list to it and buy it automatically when the balance covers it.

#include <vector>

#include "economy/ItemButton.h"
#include "game/weapon_table.h"
#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"

class WeaponScreen : public host::Component {
public:
    // Process-wide; set by the mode buttons, read by nothing.
    static bool UseAccel;
    static bool UseSteerr;
    static void reset_statics();

    // The item models in list order; the shown one is active, the others not.
    std::vector<host::Ref<host::GameObject>> All_Items;
    host::Ref<host::GameObject> Loading_image;  // loading overlay
    std::vector<host::Ref<ItemButton>>
        Item_Buttons;                            // unlock button per item, same order and names;
                                                 // each button object's parent is its item's panel
    host::Ref<host::GameObject> UnlockDialogue;  // hidden on every step
    host::Ref<host::GameObject> WatchVideo_Dialogue;  // hidden on every step
    host::Ref<host::GameObject> NoVideo_Dialogue;     // hidden on every step
    host::SoundClip ClickSound;                       // played on every step and on play
    host::Ref<host::GameObject> Forward_Btn;          // the next button
    host::Ref<host::GameObject> Reverse_Btn;          // the previous button

    // The item name every forced level plays with; third in both lists.
    static constexpr const char* kSniper = "Pickup_Sniper";
    static constexpr std::size_t kSniperPosition = 2;
    static bool forces_sniper(int level);
    // How the screen unlocks a weapon of the table.
    static ItemButton::Item_to_Pick unlock_of(game::WeaponUnlock unlock);

    // Steps forward; past the last item the list starts again at the first.
    void SelectNext();
    // Steps back; at the first item it stays there.
    void SelectPrev();
    // Plays with the shown item when it is unlocked, otherwise opens its unlock path.
    void PlayBtn();
    // Plays ClickSound once on the main camera.
    void Click_Sound();
    // Mode buttons: show Loading_image and load "Levels".
    void Goes_Free_Mode();
    void Goes_Career_Mode();
    void Goes_Butten();
    // Loads "Home".
    void Back_Btn();

    int current_index() const { return Current_Item_Index; }

protected:
    void on_start() override;

private:
    // A weapon of the table the scene does not list gets a model, a panel and an unlock
    // button of its own, laid out as the last item's.
    void add_missing_rows();
    // Each item's unlock, price, tile and label from its row of the weapon table.
    void apply_weapon_table();
    void hide_dialogues();
    // Shows or hides the panel (parent object) of the button at `index`.
    void show_button_panel(std::size_t index, bool shown);
    void show_item(std::size_t index, bool shown);

    int Current_Item_Index = 0;  // position of the shown item, 0-based
};
