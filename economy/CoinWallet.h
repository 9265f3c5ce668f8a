#pragma once
// The wallet of a selection screen: shows the balance, grants the starting
// balance once per installation, and runs the unlock dialogue of the current
// item (buy with coins, or watch a video).

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"

class FloatingText;
class ItemButton;

// What one wallet step does to each dialogue panel.
namespace wallet_panels {
enum class Panel { keep, on, off };
struct Panels {
    Panel frame, ask, not_enough, success, watch_video, no_video;
};
}  // namespace wallet_panels

class CoinWallet : public host::Component {
public:
    host::Ref<host::Text> balance_text;              // shows the balance
    host::Ref<FloatingText> donor_text;              // floating text of the coins a video paid
    float starting_balance = 0;                      // starting balance, granted once; coins, >= 0
    host::Ref<host::GameObject> UnlockDialogue;      // the dialogue frame; may be empty
    host::Ref<host::Text> price_text;                // shows the price asked
    host::Ref<host::GameObject> ask_panel;           // ask panel: unlock for the shown price
    host::Ref<host::GameObject> not_enough_panel;    // not-enough-coins panel
    host::Ref<host::GameObject> success_panel;       // unlocked panel
    host::Ref<host::GameObject> WatchVideoDialogue;  // watch-a-video panel
    host::Ref<host::GameObject> NoVideoDialogue;     // no-video-available panel

    // Makes the item current; an empty argument leaves the current item as it is.
    void HidingObject_Name(ItemButton* Current_Item_Obj);
    // Opens the ask panel for the current item at that price, while the item's object is shown.
    void UnlockItem(float RecieveAmount);
    // The ask panel's unlock button: buys the current, still locked item if the balance covers it.
    void Unlock_Button();
    // Closes the dialogue; the ask panel comes back on inside the closed frame.
    void Cancel();
    void Show_Rewarded_VideoAd();
    // The watch-a-video panel's yes button: asks the video bridge on this object, then clicks.
    void WatchRewardedVideo_Ad();
    // The video bridge's answer; true = a video was watched to the end.
    void Rewarding_Player(bool val);
    // Plays this object's own sound source, when it has one.
    void ClickSound();

    ItemButton* current_item() const { return current_item_.get(); }
    float required_amount() const { return asked_price; }

protected:
    // Grants starting_balance once per installation and shows the balance.
    void on_start() override;

private:
    // Waits 0.3 s of scaled game time, then shows the coins the current item's video paid.
    host::Routine Manage_Coins_Donor_Anim();

    void set_panels(const wallet_panels::Panels& panels);
    void show_balance(float balance);

    host::Ref<ItemButton> current_item_;  // the current item, set by the item buttons
    float asked_price = 0;                // the price being asked, coins
};
