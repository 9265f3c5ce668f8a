// The weapon choice with its wallet, and the levels that force the sniper.
#include "frontend/WeaponScreen.h"

#include <gtest/gtest.h>

#include "economy/AutoPurchase.h"
#include "economy/CoinWallet.h"
#include "economy/ItemButton.h"
#include "economy/RewardedVideo.h"
#include "effects/FloatingText.h"
#include "game/weapon_table.h"
#include "host/core/process_reset.h"
#include "support/screen_fixture.h"

namespace {

// Builds a weapon choice screen in code and checks what it shows, charges, saves and loads.
// Preferences go in first, through the constructor or prefs, because start() opens the scene
// through build() and runs its first frame, where saved state is read. From then on the tests
// press the screen's methods and step the world, since a scene change shows up after a step. The
// order of kItems is shared by the models, the panels, the buttons and the items list, so one
// index means one weapon everywhere, and index 2 has to stay the sniper.
struct ItemSpec {
    const char* name;
    ItemButton::Item_to_Pick kind;
    float cost;
};
const ItemSpec kItems[] = {{"knife", ItemButton::simple, 0},
                           {"M19", ItemButton::coins, 800},
                           {"Pickup_Sniper", ItemButton::coins, 1500},
                           {"Pickup_M4", ItemButton::coins, 3000}};

// The screen takes each item's unlock and price from the weapon table: the fixture's table
// holds the game's rows of its items at the fixture's prices.
constexpr auto kItemRows = [] {
    // Each row starts as the game's own row for that name, then has its unlock and price
    // overwritten, so changed prices in the game cannot break the sums below. M19 ends up as coins
    // at 800, the knife as free at 0. A name with no match in game::kWeapons would keep an empty
    // row apart from these two values.
    std::array<game::WeaponRow, std::size(kItems)> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const game::WeaponRow& row : game::kWeapons) {
            if (row.item == kItems[i].name) rows[i] = row;
        }
        rows[i].unlock = kItems[i].kind == ItemButton::coins ? game::WeaponUnlock::coins
                                                             : game::WeaponUnlock::free;
        rows[i].price = static_cast<int>(kItems[i].cost);
    }
    return rows;
}();

// The scene with its wallet, item buttons and delayed purchase, plus raw pointers into it. The
// table member is built before the constructor body runs, so it is in place before any scene
// opens. The pointers refer to objects of the built scene: after a step that loads another scene,
// the tests read only scene(), the preferences and the static flags.
struct Weapons : support::Screen {
    game::WeaponTableForTest table{kItemRows};
    // `balance` < 0 leaves the wallet to grant its starting balance.
    explicit Weapons(int level, float balance = -1) {
        prefs.set_int("Level", level);
        // Zero is a real balance, so only a negative one is skipped. The first-time key goes with
        // the amount, because without it the wallet would grant its starting balance over the one
        // the test asked for.
        if (balance >= 0) {
            prefs.set_float("TotalCoins", balance);
            prefs.set_int("First__Time_Cash", 1);
        }
    }
    // The tests begin one frame after opening, with the first starts already done. A test that
    // must act before that frame calls open() itself.
    void start() {
        open("CarChooseScene", [this](host::Scene& s) { build(s); });
        world.step();
    }
    // The wallet comes first because the dialogues, the item buttons and the purchase are all
    // wired to it or to its parts. The selector and the wallet are given the same frame, watch and
    // no-video objects, so a dialogue opened by one can be closed by the other.
    void build(host::Scene& s) {
        main_camera(s);
        loading = &hidden(s, "Loading");
        host::GameObject& wallet_object = s.create_object("Wallet");
        wallet = &wallet_object.add<CoinWallet>();
        wallet_object.add<RewardedVideo>().wallet = wallet;
        balance = &s.create_object("Balance").add<host::Text>();
        wallet->balance_text = balance;
        host::GameObject& donor = hidden(s, "Donor");
        donor.add<host::Text>();
        wallet->donor_text = &donor.add<FloatingText>();
        frame = &hidden(s, "Frame");
        wallet->UnlockDialogue = frame;
        wallet->price_text = &s.create_object("Price", frame).add<host::Text>();
        ask = &s.create_object("Ask", frame);
        wallet->ask_panel = ask;
        wallet->not_enough_panel = &hidden(s, "NotEnough", frame);
        wallet->success_panel = &hidden(s, "Success", frame);
        watch = &hidden(s, "Watch");
        wallet->WatchVideoDialogue = watch;
        no_video = &hidden(s, "NoVideo");
        wallet->NoVideoDialogue = no_video;

        host::GameObject& selector_object = s.create_object("Selector");
        selector = &selector_object.add<WeaponScreen>();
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
        // For i = 1 this makes a model "M19", and a panel "Panel M19" holding a button "M19" with
        // its own "Lock". Only the first model and panel start active. A button under an inactive
        // panel does not start until its panel is shown, which is why some tests step once more
        // after SelectNext().
        for (std::size_t i = 0; i < std::size(kItems); ++i) {
            host::GameObject& model = s.create_object(kItems[i].name, models);
            model.set_active(i == 0);
            selector->All_Items.emplace_back(model);
            host::GameObject& panel =
                s.create_object(std::string("Panel ") + kItems[i].name, panels);
            panel.set_active(i == 0);
            host::GameObject& button = s.create_object(kItems[i].name, &panel);
            ItemButton& item = button.add<ItemButton>();
            item.unlock = kItems[i].kind;
            item.price = kItems[i].cost;
            item.wallet = wallet;
            item.lock_images.emplace_back(s.create_object("Lock", &button));
            selector->Item_Buttons.emplace_back(item);
            items.push_back(&item);
        }
        // The purchase sits on the sniper's button, found by its index in kItems. It is added
        // disabled, so that it runs only if the screen enables it, which the tests expect on
        // forced levels alone.
        host::GameObject& sniper_button = items[2]->object();
        automatic = &sniper_button.add<AutoPurchase>();
        automatic->set_enabled(false);
        automatic->item_ = items[2];
        automatic->item_list = panels;
        automatic->Auto_Unlock_dialogue = auto_dialogue = &hidden(s, "AutoUnlocked");
        automatic->currency_text = balance;
    }
    // Names of the shown models and of the items whose panels are shown.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& model : models->children()) {
            if (model->active_self()) out.push_back(model->name());
        }
        for (ItemButton* item : items) {
            if (item->object().parent()->active_self())
                out.push_back("panel " + item->object().name());
        }
        return out;
    }

    host::GameObject *loading = nullptr, *frame = nullptr, *ask = nullptr, *watch = nullptr,
                     *no_video = nullptr, *forward = nullptr, *reverse = nullptr, *models = nullptr,
                     *panels = nullptr, *auto_dialogue = nullptr;
    CoinWallet* wallet = nullptr;
    host::Text* balance = nullptr;
    WeaponScreen* selector = nullptr;
    host::SoundSource* own_sound = nullptr;
    AutoPurchase* automatic = nullptr;
    std::vector<ItemButton*> items;
};

using Shown = std::vector<std::string>;

// Three steps go from index 0 to 3, the last item, and the fourth returns to 0. A step back from 0
// stays there.
TEST(WeaponScreen, SteppingPastTheLastItemWrapsButSteppingBackFromTheFirstDoesNot) {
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

    // The dialogues are opened by hand and the journal is emptied, so that the step back from the
    // first item can be seen to close them and click once although the selection does not move.
    // The log must stay empty for the same step.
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

TEST(WeaponScreen, TheForcedLevelsShowOnlyTheSniperWithoutStepButtons) {
    for (int level : {1, 3, 4, 5, 11, 12, 15, 16, 19, 20}) {
        // The expectation comes from the screen's own rule, so this test checks that the screen
        // follows forces_sniper(), not which levels the rule picks.
        const bool forced = WeaponScreen::forces_sniper(level);
        Weapons w(level, 0);
        w.start();
        if (forced) {
            EXPECT_EQ(w.shown(), (Shown{"Pickup_Sniper", "panel Pickup_Sniper"})) << level;
            // The forced screen puts the sniper into the first slot as well as the third, for
            // models and buttons alike. Index 0 therefore means the sniper on these levels.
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

// The balances lie around the price of 1500: exactly enough leaves 0, 5000 leaves 3500, and 1499
// is one coin short and stays untouched.
TEST(WeaponScreen, AForcedSniperIsBoughtAFifthOfASecondAfterStartWhenAffordable) {
    struct Case {
        float balance;
        bool bought;
        float left;
    };
    for (const Case& c : {Case{1500, true, 0}, Case{5000, true, 3500}, Case{1499, false, 1499}}) {
        Weapons w(12, c.balance);
        w.start();                // AutoPurchase is enabled and starts in this frame
        // A frame lasts 1/64 s, so 12 frames stop just short of 0.2 s and the 13th passes it. The
        // two checks pin the delay to that single frame.
        w.world.step_frames(12);  // 0.1875 s after its start
        EXPECT_FALSE(w.items[2]->unlocked) << c.balance;
        w.world.step_frames(1);  // 0.203 s
        EXPECT_EQ(w.items[2]->unlocked, c.bought) << c.balance;
        // Without a purchase the durable store still reads 0 while the live one reads 1499: the
        // constructor only set the balance, and nothing has saved it since.
        EXPECT_FLOAT_EQ(w.prefs.durable.get_float("TotalCoins"), c.bought ? c.left : 0)
            << c.balance;
        EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), c.left) << c.balance;
        EXPECT_EQ(w.prefs.durable.get_int("Pickup_Sniper_Item_Cash"), c.bought ? 1 : 0);
        // A purchase is synced, safe from a power cut.
        EXPECT_EQ(w.prefs.synced.get_int("Pickup_Sniper_Item_Cash"), c.bought ? 1 : 0);
        EXPECT_FLOAT_EQ(w.prefs.synced.get_float("TotalCoins"), c.bought ? c.left : 0);
        EXPECT_EQ(w.balance->text, host::text(c.left)) << c.balance;
        EXPECT_EQ(w.panels->active_self(), !c.bought) << c.balance;
        EXPECT_EQ(w.auto_dialogue->active_self(), c.bought) << c.balance;
        EXPECT_EQ(w.items[2]->lock_images[0]->active_self(), !c.bought) << c.balance;

        w.selector->PlayBtn();
        w.world.step();
        if (c.bought) {
            EXPECT_EQ(w.scene(), "GamePlay");
            EXPECT_EQ(w.prefs.durable.get_string("SelectedCArs"), "Pickup_Sniper");
            // The saved index is 0, not 2, because the forced sniper is played from the first
            // slot. The name saved beside it tells it from the knife.
            EXPECT_EQ(w.prefs.durable.get_int("SelectedCArsIndex"), 0);
        } else {
            EXPECT_EQ(w.scene(), "CarChooseScene");
            EXPECT_TRUE(w.ask->active_self());
        }
    }
}

TEST(WeaponScreen, AnOwnedForcedSniperIsNotChargedAgain) {
    Weapons w(4, 5000);
    // The ownership key has to be set before start(), since the button restores its lock state
    // when it first starts.
    w.prefs.set_int("Pickup_Sniper_Item_Cash", 1);
    w.start();
    w.run(1);
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 5000);
    EXPECT_FALSE(w.auto_dialogue->active_self());
    EXPECT_TRUE(w.panels->active_self());
}

// The order matters here: the ask panel opens while the sniper is locked, then the automatic
// purchase takes 5000 down to 3500. Pressing the unlock button afterwards must find the item
// owned; a second charge would leave 2000.
TEST(WeaponScreen, TheAskPanelLeftOpenDuringTheAutomaticPurchaseChargesOnce) {
    Weapons w(19, 5000);
    w.start();
    w.selector->PlayBtn();  // still locked: opens the ask panel for 1500
    EXPECT_TRUE(w.ask->active_self());
    w.run(0.5);
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 3500);
    w.wallet->Unlock_Button();
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 3500);
}

TEST(WeaponScreen, PlayingAnUnlockedItemSavesItAndLoadsThePlayScene) {
    Weapons w(2, 0);
    w.prefs.set_int("M19_Item_Cash", 1);
    w.start();
    w.selector->SelectNext();
    w.world.step();  // the shown item's button restores its lock state at its first start
    host::sound_journal().clear();
    host::LogCapture log;
    w.selector->PlayBtn();

    EXPECT_EQ(w.prefs.durable.get_string("SelectedCArs"), "M19");
    EXPECT_EQ(w.prefs.durable.get_int("SelectedCArsIndex"), 1);
    EXPECT_TRUE(w.loading->active_self());
    // The screen's own source is only stopped. The click is found in the shared journal instead,
    // as it is not played on this source.
    EXPECT_EQ(w.own_sound->history(), Shown{"stop"});
    EXPECT_EQ(host::sound_journal().played, Shown{"click"});
    EXPECT_FALSE(w.models->active_self());
    EXPECT_TRUE(log.contains("Current_Item_IndexM19"));
    w.world.step();
    EXPECT_EQ(w.scene(), "GamePlay");
}

// With 100 coins against a price of 800, playing a locked item must neither save the selection nor
// show the loading image, and the scene must still be the same after a step.
TEST(WeaponScreen, PlayingALockedItemOpensItsUnlockDialogueInstead) {
    Weapons w(2, 100);
    w.start();
    w.selector->SelectNext();
    w.world.step();
    host::LogCapture log;
    w.selector->PlayBtn();
    w.world.step();

    EXPECT_EQ(w.scene(), "CarChooseScene");
    EXPECT_TRUE(log.contains("Not Availabe"));
    // Both flags are checked because the ask panel lies under the frame, and active_self() does
    // not take the parent into account.
    EXPECT_TRUE(w.frame->active_self());
    EXPECT_TRUE(w.ask->active_self());
    EXPECT_EQ(w.wallet->price_text->text, "800");
    EXPECT_EQ(w.prefs.get_string("SelectedCArs"), "");
    EXPECT_FALSE(w.loading->active_self());
}

TEST(WeaponScreen, TheModeButtonsLoadTheirScenes) {
    // One row per button: the method to press, the scene it loads, the two mode flags expected
    // afterwards and whether the loading image appears.
    struct Case {
        void (WeaponScreen::*press)();
        const char* scene;
        bool accel, steer, overlay;
    };
    const Case cases[] = {
        {&WeaponScreen::Goes_Free_Mode, "Levels", false, true, true},
        {&WeaponScreen::Goes_Career_Mode, "Levels", true, false, true},
        {&WeaponScreen::Goes_Butten, "Levels", false, false, true},
        {&WeaponScreen::Back_Btn, "Home", false, false, false},
    };
    for (const Case& c : cases) {
        // The mode flags are static, yet each case expects only its own button's effect. The third
        // row wants both false after earlier rows set one each, so every new fixture must begin
        // with them cleared.
        Weapons w(1, 0);
        w.start();
        (w.selector->*c.press)();
        EXPECT_EQ(w.loading->active_self(), c.overlay) << c.scene;
        EXPECT_EQ(WeaponScreen::UseAccel, c.accel) << c.scene;
        EXPECT_EQ(WeaponScreen::UseSteerr, c.steer) << c.scene;
        w.world.step();
        EXPECT_EQ(w.scene(), c.scene);
    }
}

// Each mode button sets its own flag and leaves the other alone, so pressing both leaves both
// true, even after the next scene has loaded. The inner block ends the fixture before the process
// state is reset.
TEST(WeaponScreen, TheModeFlagsOutliveScenesUntilTheProcessStartsAfresh) {
    {
        Weapons w(1, 0);
        w.start();
        w.selector->Goes_Free_Mode();
        w.selector->Goes_Career_Mode();
        w.world.step();
        EXPECT_TRUE(WeaponScreen::UseAccel && WeaponScreen::UseSteerr);
    }
    host::reset_process();
    EXPECT_FALSE(WeaponScreen::UseAccel);
    EXPECT_FALSE(WeaponScreen::UseSteerr);
}

TEST(WeaponScreen, TheSceneCheckWantsPairedListsWithTheSniperThird) {
    Weapons w(1, 0);
    w.start();
    EXPECT_TRUE(support::check(*w.selector).empty());

    // Swapping the models alone puts the sniper's model beside the M19 button and the reverse,
    // which gives the two mismatches. The third problem is the model now in third place.
    std::swap(w.selector->All_Items[1], w.selector->All_Items[2]);
    host::CheckReport report = support::check(*w.selector);
    EXPECT_EQ(report.size(), 3u);  // two name mismatches, and the sniper is not third

    // Both lists shrink together, so their lengths still agree. The earlier swap still leaves a
    // mismatch in the second slot, so only the last problem is read for the absent sniper.
    w.selector->All_Items.resize(2);
    w.selector->Item_Buttons.resize(2);
    report = support::check(*w.selector);
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.back().find("Pickup_Sniper"), std::string::npos);
}

TEST(WeaponScreen, AForcedLevelWithShortListsKeepsRunning) {
    Weapons w(4, 0);
    // A table of the two listed weapons: the screen has no sniper to add in third place.
    const game::WeaponTableForTest two_rows{std::span<const game::WeaponRow>(kItemRows).first(2)};
    // This calls open() instead of start() so that the lists are cut before the first frame and
    // the log capture is ready when that frame reports the absent third item. The shorter table
    // keeps the screen from filling the gap itself.
    w.open("CarChooseScene", [&w](host::Scene& s) {
        w.build(s);
        w.selector->All_Items.resize(2);
        w.selector->Item_Buttons.resize(2);
    });
    host::LogCapture log;
    w.world.step();
    EXPECT_TRUE(log.contains("third place"));
    // No result is checked: on two-item lists these calls only have to return.
    w.selector->PlayBtn();
    w.selector->SelectNext();
}

}  // namespace
