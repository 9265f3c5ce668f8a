#pragma once
// The result screen "LevelComplet": turns the saved outcome of the last play
// into the failure or completion view; a completion unlocks the next level
// and pays coins. Offers home, replay and next, and a rate dialogue until the
// player accepts it once.

#include <string>

#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"

class FloatingText;

class ResultScreen : public host::Component {
public:
    host::SoundClip clickSound;                       // read by nothing
    host::Ref<host::GameObject> homeButton;           // read by nothing
    host::Ref<host::GameObject> RefreshButton;        // read by nothing
    host::Ref<host::GameObject> NextButton;           // shown on completion, hidden on failure
    host::Ref<host::GameObject> RateDialog;           // the rate dialogue
    host::Ref<host::GameObject> RateDialogYesButton;  // read by nothing
    host::Ref<host::GameObject> RateDialogNoButton;   // read by nothing
    host::Ref<host::GameObject> failure_headline;     // failure headline
    host::Ref<host::GameObject> completion_headline;  // completion headline
    host::Ref<host::GameObject> dialogue;             // result panel; hidden while RateDialog is up
    host::Ref<host::GameObject> time_up_line;         // the time-up line of the failure view
    host::Ref<host::GameObject> Loading;              // loading overlay before a scene change
    host::Ref<host::Text> balance_text;               // shows the balance
    host::Ref<FloatingText> coins_earned;             // floating text of the coins just earned
    std::string storePageUrl;  // the app's store page; an absolute http(s) address, a scene setting

    static constexpr int kHighestLevel = 20;     // no level beyond it is ever unlocked
    static constexpr float kPayoutGate = 10000;  // coins; a balance below it is paid in full
    // Coins a completed level pays; 0 for levels outside the table (16 to 20).
    static float payout(int level);

    // Show Loading and load "Home" / "GamePlay" (the same "Level" again).
    void homeButton_OnClickListener();
    void RefreshButton_OnClickListener();
    // Loads "LevelSelection2".
    void NextButton_OnClickListener();
    // Opens the store page, stores "rate" = 1 for good, and shows the result panel.
    void RateDialogYesButton_YesButton_OnClickListener();
    // Shows the result panel; the dialogue comes back on the next result screen.
    void RateDialogNoButton_NoButton_OnClickListener();

protected:
    // Builds the view, unlocks and pays.
    void on_start() override;

private:
    void complete_level();
    // Waits 1 s of scaled game time, then shows `val` followed by "+" on coins_earned.
    host::Routine Update_Coin_Donor(float val);
};
