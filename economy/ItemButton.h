#pragma once
// One unlockable item button of a selection screen. Its lock state is saved
// under keys made from its scene object's name; two items of the same name
// share one set of keys.

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"

class CoinWallet;

class ItemButton : public host::Component {
public:
    enum Item_to_Pick : int {
        simple = 0,    // always unlocked
        coins = 1,     // bought with coins
        rewarded = 2,  // unlocked by a watched video
    };

    Item_to_Pick unlock = simple;  // how the item is unlocked
    float price = 0;               // price in coins, >= 0
    host::Ref<CoinWallet> wallet;  // the wallet; may be empty
    // Lock images, shown while locked; empty entries are skipped.
    std::vector<host::Ref<host::GameObject>> lock_images;
    bool unlocked = false;             // rebuilt at start from the saved keys
    bool pays_coins_by_video = false;  // a watched video pays coins instead
    float video_coins = 0;             // coins such a video pays, >= 0

    // The item's own button: opens the matching dialogue for a locked item, and clicks.
    void Button_Click();
    // Makes this item current and shows the watch-a-video panel.
    void GetFree_Coins_Video_();
    // Makes this item current and asks for a video at once.
    void GetFree_Coins_Video_simple();
    // Unlocks the item as bought, without charging (the caller charges); flushed.
    void Auto_Unlock_();
    // The same, not flushed: for a caller that charges in the same save.
    void mark_bought();

    // Rebuilds Item_Status from the saved keys of its unlock (as at start); for a screen
    // that sets the unlock after the scene's values.
    void restore_lock();
    // Sets Item_Status; the lock images show exactly while the item is locked.
    void set_unlocked(bool now_unlocked);
    // The component the wallet receives as the current item.
    ItemButton* current_item() const { return item.get(); }

protected:
    // Restores the lock state from the saved keys.
    void on_start() override;

private:
    host::Ref<ItemButton> item;  // the item component on this same object, found at start
};

template <>
struct host::EnumNames<ItemButton::Item_to_Pick> {
    static constexpr std::string_view type_name = "Item_to_Pick";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {ItemButton::simple, "simple"},
        {ItemButton::coins, "coins"},
        {ItemButton::rewarded, "rewarded"}};
};
