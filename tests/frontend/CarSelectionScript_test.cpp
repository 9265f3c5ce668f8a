// The weapon choice with its wallet, and the levels that force the sniper.
#include "frontend/CarSelectionScript.h"

#include <gtest/gtest.h>

#include "economy/Ads_RewardedVideo.h"
#include "economy/Auto_Unlock.h"
#include "economy/CurrentCash.h"
#include "economy/Items_.h"
#include "effects/AnimateText.h"
#include "host/core/process_reset.h"
#include "support/screen_fixture.h"

namespace {

// Builds the weapon choice scene in code and drives the selector through stepping, forced levels,
// the automatic purchase, playing and the mode buttons. The fixture's constructor stores the level
// and the balance, and only then does start() open the scene, where build() ties wallet, selector,
// models, panels and the automatic purchase to the same objects. The tests then call the
// selector's methods and read back active flags, preferences, sounds, log lines and the scene
// name. A requested scene is looked for only after a further world step, while the other effects
// of a press can be checked at once.
struct ItemSpec {
    const char* name;
    Items_::Item_to_Pick kind;
    float cost;
};
// The order is part of the setup: build() takes items[2] for the sniper, and the scene check wants
// it third. The prices return as numbers in the tests, such as 5000 - 1500 = 3500 for the sniper
// and "800" in the dialogue for the M19.
const ItemSpec kItems[] = {{"knife", Items_::simple, 0},
                           {"M19", Items_::coins, 800},
                           {"Pickup_Sniper", Items_::coins, 1500},
                           {"Pickup_M4", Items_::coins, 3000}};

struct Weapons : support::Screen {
    // `balance` < 0 leaves the wallet to grant its starting balance.
    explicit Weapons(int level, float balance = -1) {
        // Stored but not saved, so the durable copy keeps reading 0 until the code under test
        // flushes. The purchase test relies on this difference.
        prefs.set_int("Level", level);
        // Zero counts as a given balance, so Weapons(1, 0) is a player with an empty wallet and
        // not one who still gets the starting grant.
        if (balance >= 0) {
            prefs.set_float("TotalCoins", balance);
            prefs.set_int("First__Time_Cash", 1);
        }
    }
    // Kept apart from the constructor so that a test can store more preferences, such as an owned
    // item, before the components start in the first step.
    void start() {
        open("CarChooseScene", [this](host::Scene& s) { build(s); });
        world.step();
    }
    // Separate from start() so that a test can open the scene itself and change the wired lists
    // before the first frame runs.
    void build(host::Scene& s) {
        main_camera(s);
        loading = &hidden(s, "Loading");
        host::GameObject& wallet_object = s.create_object("Wallet");
        wallet = &wallet_object.add<CurrentCash>();
        wallet_object.add<Ads_RewardedVideo>().rewarding_Object = wallet;
        balance = &s.create_object("Balance").add<host::Text>();
        wallet->Cash_Text = balance;
        host::GameObject& donor = hidden(s, "Donor");
        donor.add<host::Text>();
        wallet->Coins_dnor_Text = &donor.add<AnimateText>();
        frame = &hidden(s, "Frame");
        // Wallet and selector share the frame and both video dialogues, so a dialogue opened
        // through one can be closed through the other.
        wallet->UnlockDialogue = frame;
        wallet->Coin_Text_Dialogue = &s.create_object("Price", frame).add<host::Text>();
        ask = &s.create_object("Ask", frame);
        wallet->Unlocked_ = ask;
        wallet->NotEnoughCash_ = &hidden(s, "NotEnough", frame);
        wallet->Success_ = &hidden(s, "Success", frame);
        watch = &hidden(s, "Watch");
        wallet->WatchVideoDialogue = watch;
        no_video = &hidden(s, "NoVideo");
        wallet->NoVideoDialogue = no_video;

        host::GameObject& selector_object = s.create_object("Selector");
        selector = &selector_object.add<CarSelectionScript>();
        own_sound = &selector_object.add<host::SoundSource>();
        selector->ClickSound = "click";
        selector->Loading_image = loading;
        selector->UnlockDialogue = frame;
        selector->WatchVideo_Dialogue = watch;
        selector->NoVideo_Dialogue = no_video;
        selector->Forward_Btn = forward = &s.create_object("Forward");
        selector->Reverse_Btn = reverse = &s.create_object("Reverse");

        models = &s.create_object("Weapons");
        panels = &s.create_object("Panels");
        // Model, panel and button i belong to the same item, and the selector's two lists are
        // filled in step. Only the pair at index 0 begins shown, which matches the selector's
        // starting index.
        for (std::size_t i = 0; i < std::size(kItems); ++i) {
            host::GameObject& model = s.create_object(kItems[i].name, models);
            model.set_active(i == 0);
            selector->All_Items.emplace_back(model);
            host::GameObject& panel =
                s.create_object(std::string("Panel ") + kItems[i].name, panels);
            panel.set_active(i == 0);
            // The button carries the bare item name because that name ends up in the preferences:
            // "M19" gives the key "M19_Item_Cash" and the value stored under "SelectedCArs".
            host::GameObject& button = s.create_object(kItems[i].name, &panel);
            Items_& item = button.add<Items_>();
            item.Items_Value = kItems[i].kind;
            item.cost_ = kItems[i].cost;
            item.Current_Cash_Instance = wallet;
            item.LockingChild_Images.emplace_back(s.create_object("Lock", &button));
            selector->Item_Buttons.emplace_back(item);
            items.push_back(&item);
        }
        host::GameObject& sniper_button = items[2]->object();
        automatic = &sniper_button.add<Auto_Unlock>();
        // Starts disabled so that the purchase can run only after the selector enables it on a
        // forced level. It sits on the sniper's own button, inside the sniper's panel.
        automatic->set_enabled(false);
        automatic->item_ = items[2];
        automatic->AllItems = panels;
        automatic->Auto_Unlock_dialogue = auto_dialogue = &hidden(s, "AutoUnlocked");
        // The same text object that the wallet writes to, so one check of the balance text covers
        // both.
        automatic->currency_text = balance;
    }
    // Names of the shown models and of the items whose panels are shown.
    std::vector<std::string> shown() const {
        // Models come first and panels second, each in item order. A comparison with exactly two
        // names therefore fails if a second model stays visible or if model and panel disagree.
        std::vector<std::string> out;
        for (const auto& model : models->children()) {
            if (model->active_self()) out.push_back(model->name());
        }
        for (Items_* item : items) {
            // The button's parent is its panel. Only the panel's own flag is read, so hiding the
            // common "Panels" object does not change this result.
            if (item->object().parent()->active_self())
                out.push_back("panel " + item->object().name());
        }
        return out;
    }

    host::GameObject *loading = nullptr, *frame = nullptr, *ask = nullptr, *watch = nullptr,
                     *no_video = nullptr, *forward = nullptr, *reverse = nullptr, *models = nullptr,
                     *panels = nullptr, *auto_dialogue = nullptr;
    CurrentCash* wallet = nullptr;
    host::Text* balance = nullptr;
    CarSelectionScript* selector = nullptr;
    host::SoundSource* own_sound = nullptr;
    Auto_Unlock* automatic = nullptr;
    // Holds the items in table order, independent of the selector's Item_Buttons, whose first
    // entry is replaced on a forced level.
    std::vector<Items_*> items;
};

using Shown = std::vector<std::string>;

// With four items, three steps lead from index 0 to 3 and the fourth returns to 0. Stepping back
// from 0 stays at 0.
TEST(CarSelectionScript, SteppingPastTheLastItemWrapsButSteppingBackFromTheFirstDoesNot) {
    Weapons w(1, 0);
    w.start();
    EXPECT_EQ(w.shown(), (Shown{"knife", "panel knife"}));

    w.selector->SelectNext();
    EXPECT_EQ(w.shown(), (Shown{"M19", "panel M19"}));
    w.selector->SelectNext();
    w.selector->SelectNext();
    EXPECT_EQ(w.shown(), (Shown{"Pickup_M4", "panel Pickup_M4"}));
    w.selector->SelectNext();
    EXPECT_EQ(w.shown(), (Shown{"knife", "panel knife"}));
    EXPECT_EQ(w.selector->current_index(), 0);

    // Opened by hand to show that a step back with nowhere to go still closes all three dialogues
    // and plays the click.
    for (host::GameObject* dialogue : {w.frame, w.watch, w.no_video}) dialogue->set_active(true);
    host::sound_journal().clear();
    host::LogCapture log;
    w.selector->SelectPrev();
    EXPECT_EQ(w.selector->current_index(), 0);
    EXPECT_EQ(w.shown(), (Shown{"knife", "panel knife"}));
    for (host::GameObject* dialogue : {w.frame, w.watch, w.no_video}) {
        EXPECT_FALSE(dialogue->active_self()) << dialogue->name();
    }
    EXPECT_EQ(host::sound_journal().played, Shown{"click"});
    EXPECT_TRUE(log.lines().empty());

    w.selector->SelectNext();
    w.selector->SelectNext();
    w.selector->SelectPrev();
    EXPECT_EQ(w.shown(), (Shown{"M19", "panel M19"}));
    EXPECT_TRUE(log.contains("current_Index1"));
}

// The expectation comes from forces_sniper() itself, so this checks that the scene agrees with
// that function, not which levels it names.
TEST(CarSelectionScript, TheForcedLevelsShowOnlyTheSniperWithoutStepButtons) {
    for (int level : {1, 3, 4, 5, 11, 12, 15, 16, 19, 20}) {
        const bool forced = CarSelectionScript::forces_sniper(level);
        Weapons w(level, 0);
        w.start();
        if (forced) {
            EXPECT_EQ(w.shown(), (Shown{"Pickup_Sniper", "panel Pickup_Sniper"})) << level;
            // The sniper is forced by putting the third entries in first place as well. Index 0,
            // where the selection begins, then already means the sniper.
            EXPECT_EQ(w.selector->All_Items[0], w.selector->All_Items[2]) << level;
            EXPECT_EQ(w.selector->Item_Buttons[0].get(), w.items[2]) << level;
        } else {
            EXPECT_EQ(w.shown(), (Shown{"knife", "panel knife"})) << level;
        }
        EXPECT_EQ(w.forward->active_self(), !forced) << level;
        EXPECT_EQ(w.reverse->active_self(), !forced) << level;
        EXPECT_EQ(w.automatic->enabled(), forced) << level;
    }
}

// The price of 1500 is an inclusive bound: a balance of 1500 buys and leaves 0, 5000 leaves 3500,
// and 1499 buys nothing.
TEST(CarSelectionScript, AForcedSniperIsBoughtAFifthOfASecondAfterStartWhenAffordable) {
    struct Case {
        float balance;
        bool bought;
        float left;
    };
    for (const Case& c : {Case{1500, true, 0}, Case{5000, true, 3500}, Case{1499, false, 1499}}) {
        Weapons w(12, c.balance);
        w.start();                // Auto_Unlock is enabled and starts in this frame
        // A frame lasts 1/64 s, so 12 frames give 0.1875 s and the 13th gives 0.203 s, the first
        // one past the delay of 0.2 s.
        w.world.step_frames(12);  // 0.1875 s after its start
        EXPECT_FALSE(w.items[2]->Item_Status) << c.balance;
        w.world.step_frames(1);  // 0.203 s
        EXPECT_EQ(w.items[2]->Item_Status, c.bought) << c.balance;
        // A purchase flushes the new balance. Without one nothing is saved, so the durable copy
        // still reads 0 although the balance in memory is 1499.
        EXPECT_FLOAT_EQ(w.prefs.durable.get_float("TotalCoins"), c.bought ? c.left : 0)
            << c.balance;
        EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), c.left) << c.balance;
        EXPECT_EQ(w.prefs.durable.get_int("Pickup_Sniper_Item_Cash"), c.bought ? 1 : 0);
        EXPECT_EQ(w.balance->text, host::text(c.left)) << c.balance;
        EXPECT_EQ(w.panels->active_self(), !c.bought) << c.balance;
        EXPECT_EQ(w.auto_dialogue->active_self(), c.bought) << c.balance;
        EXPECT_EQ(w.items[2]->LockingChild_Images[0]->active_self(), !c.bought) << c.balance;

        w.selector->PlayBtn();
        w.world.step();
        if (c.bought) {
            EXPECT_EQ(w.scene(), "GamePlay");
            EXPECT_EQ(w.prefs.durable.get_string("SelectedCArs"), "Pickup_Sniper");
            // The saved index is 0 and not 2, because the forced sniper was copied into the first
            // place.
            EXPECT_EQ(w.prefs.durable.get_int("SelectedCArsIndex"), 0);
        } else {
            EXPECT_EQ(w.scene(), "CarChooseScene");
            EXPECT_TRUE(w.ask->active_self());
        }
    }
}

TEST(CarSelectionScript, AnOwnedForcedSniperIsNotChargedAgain) {
    Weapons w(4, 5000);
    // Marks the sniper as owned before the scene starts, since an item restores its lock state at
    // its first start.
    w.prefs.set_int("Pickup_Sniper_Item_Cash", 1);
    w.start();
    // One second is well past the 0.2 s delay, so a second charge would have shown up by now.
    w.run(1);
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 5000);
    EXPECT_FALSE(w.auto_dialogue->active_self());
    EXPECT_TRUE(w.panels->active_self());
}

// The ask panel opens before the delay has run out, so two ways to pay for the same sniper are
// pending. The automatic one takes 5000 to 3500, and a confirmation after it must not take another
// 1500.
TEST(CarSelectionScript, TheAskPanelLeftOpenDuringTheAutomaticPurchaseChargesOnce) {
    Weapons w(19, 5000);
    w.start();
    w.selector->PlayBtn();  // still locked: opens the ask panel for 1500
    EXPECT_TRUE(w.ask->active_self());
    w.run(0.5);
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 3500);
    w.wallet->Unlock_Button();
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 3500);
}

TEST(CarSelectionScript, PlayingAnUnlockedItemSavesItAndLoadsThePlayScene) {
    Weapons w(2, 0);
    w.prefs.set_int("M19_Item_Cash", 1);
    w.start();
    w.selector->SelectNext();
    w.world.step();  // the shown item's button restores its lock state at its first start
    // Cleared so that the check below counts only the click of the play button.
    host::sound_journal().clear();
    host::LogCapture log;
    // Saving, the overlay, the stopped sound and the hidden models all happen inside this call.
    // The scene itself changes in the next step.
    w.selector->PlayBtn();

    EXPECT_EQ(w.prefs.durable.get_string("SelectedCArs"), "M19");
    EXPECT_EQ(w.prefs.durable.get_int("SelectedCArsIndex"), 1);
    EXPECT_TRUE(w.loading->active_self());
    EXPECT_EQ(w.own_sound->history(), Shown{"stop"});
    EXPECT_EQ(host::sound_journal().played, Shown{"click"});
    EXPECT_FALSE(w.models->active_self());
    EXPECT_TRUE(log.contains("Current_Item_IndexM19"));
    w.world.step();
    EXPECT_EQ(w.scene(), "GamePlay");
}

TEST(CarSelectionScript, PlayingALockedItemOpensItsUnlockDialogueInstead) {
    // A balance of 100 is below the price of 800, yet the dialogue still opens with the ask panel
    // and the price.
    Weapons w(2, 100);
    w.start();
    w.selector->SelectNext();
    w.world.step();
    host::LogCapture log;
    w.selector->PlayBtn();
    // Gives a wrongly requested scene load the frame it would need to show.
    w.world.step();

    EXPECT_EQ(w.scene(), "CarChooseScene");
    EXPECT_TRUE(log.contains("Not Availabe"));
    EXPECT_TRUE(w.frame->active_self());
    EXPECT_TRUE(w.ask->active_self());
    EXPECT_EQ(w.wallet->Coin_Text_Dialogue->text, "800");
    EXPECT_EQ(w.prefs.get_string("SelectedCArs"), "");
    EXPECT_FALSE(w.loading->active_self());
}

// Free mode sets only the steer flag and career mode only the accel flag. The way back home is the
// one that shows no overlay.
TEST(CarSelectionScript, TheModeButtonsLoadTheirScenes) {
    struct Case {
        void (CarSelectionScript::*press)();
        const char* scene;
        bool accel, steer, overlay;
    };
    const Case cases[] = {
        {&CarSelectionScript::Goes_Free_Mode, "Levels", false, true, true},
        {&CarSelectionScript::Goes_Career_Mode, "Levels", true, false, true},
        {&CarSelectionScript::Goes_Butten, "Levels", false, false, true},
        {&CarSelectionScript::Back_Btn, "Home", false, false, false},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh fixture because the flags are static and career mode does not
        // clear the steer flag: the second row expects it false after the first row set it.
        Weapons w(1, 0);
        w.start();
        (w.selector->*c.press)();
        EXPECT_EQ(w.loading->active_self(), c.overlay) << c.scene;
        EXPECT_EQ(CarSelectionScript::UseAccel, c.accel) << c.scene;
        EXPECT_EQ(CarSelectionScript::UseSteerr, c.steer) << c.scene;
        w.world.step();
        EXPECT_EQ(w.scene(), c.scene);
    }
}

// Pressing both mode buttons leaves both flags set, and they survive the scene change. The inner
// block ends the fixture before the process state is reset.
TEST(CarSelectionScript, TheModeFlagsOutliveScenesUntilTheProcessStartsAfresh) {
    {
        Weapons w(1, 0);
        w.start();
        w.selector->Goes_Free_Mode();
        w.selector->Goes_Career_Mode();
        w.world.step();
        EXPECT_TRUE(CarSelectionScript::UseAccel && CarSelectionScript::UseSteerr);
    }
    host::reset_process();
    EXPECT_FALSE(CarSelectionScript::UseAccel);
    EXPECT_FALSE(CarSelectionScript::UseSteerr);
}

TEST(CarSelectionScript, TheSceneCheckWantsPairedListsWithTheSniperThird) {
    Weapons w(1, 0);
    w.start();
    EXPECT_TRUE(support::check(*w.selector).empty());

    // Only the models are swapped, so places 1 and 2 no longer match their buttons by name.
    std::swap(w.selector->All_Items[1], w.selector->All_Items[2]);
    host::CheckReport report = support::check(*w.selector);
    EXPECT_EQ(report.size(), 3u);  // two name mismatches, and the sniper is not third

    // The earlier swap is still in place, so the shortened lists also keep a name mismatch. Only
    // the last finding is examined for the absent sniper.
    w.selector->All_Items.resize(2);
    w.selector->Item_Buttons.resize(2);
    report = support::check(*w.selector);
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.back().find("Pickup_Sniper"), std::string::npos);
}

// Level 4 forces the sniper, but the lists are cut to two entries before the first frame, so there
// is no third entry to copy. The start must log this and go on.
TEST(CarSelectionScript, AForcedLevelWithShortListsKeepsRunning) {
    Weapons w(4, 0);
    w.open("CarChooseScene", [&w](host::Scene& s) {
        w.build(s);
        w.selector->All_Items.resize(2);
        w.selector->Item_Buttons.resize(2);
    });
    host::LogCapture log;
    w.world.step();
    EXPECT_TRUE(log.contains("third place"));
    // No result is checked for these two calls; they only have to return with the shortened lists.
    w.selector->PlayBtn();
    w.selector->SelectNext();
}

}  // namespace
