// The wallet: starting balance, purchases, the dialogue panels and the reward paths.
#include "economy/CoinWallet.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/wallet_fixture.h"

namespace {

using support::ItemSetup;
using support::Wallet;
using Lines = std::vector<std::string>;

// The First__Time_Cash key records that the grant was made. The second start passes the same 500
// but finds the key, so the 200 left by then is neither topped up nor replaced.
TEST(CoinWallet, TheStartingBalanceIsGrantedOncePerInstallation) {
    Wallet w;
    w.start({}, 500);
    EXPECT_FLOAT_EQ(w.prefs.durable.get_float("TotalCoins"), 500);
    EXPECT_EQ(w.prefs.durable.get_int("First__Time_Cash"), 1);
    EXPECT_EQ(w.balance->text, "500");

    w.prefs.set_float("TotalCoins", 200);
    w.start({}, 500);  // a later visit
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 200);
    EXPECT_EQ(w.balance->text, "200");
}

// The comparison includes equality: 1500 buys at 1500 and leaves 0, while 1499.5 is half a coin
// short and stays as it was.
TEST(CoinWallet, APriceUpToTheBalanceBuysTheItem) {
    struct Case {
        float balance, price;
        bool bought;
        const char* shown;
    };
    const Case cases[] = {{1500, 1500, true, "0"},
                          {2000, 1500, true, "500"},
                          {1499.5f, 1500, false, "1499.5"},
                          {0, 0.5f, false, "0"}};
    for (const Case& c : cases) {
        Wallet w(c.balance);
        w.start({{.name = "Pickup_M4", .cost = c.price}});
        // The press makes the item current and opens the ask panel with its price. Unlock_Button
        // then works on that current item, so the order of the two calls matters.
        w.items[0]->Button_Click();
        EXPECT_EQ(w.price->text, host::text(c.price));
        // Keeps the click of the first press from standing in for the one that Unlock_Button has
        // to play.
        w.sound->stop();
        w.wallet->Unlock_Button();

        EXPECT_EQ(w.items[0]->unlocked, c.bought) << c.balance;
        EXPECT_EQ(w.locked(0), !c.bought) << c.balance;
        EXPECT_EQ(w.balance->text, c.shown) << c.balance;
        EXPECT_EQ(w.prefs.durable.get_int("Pickup_M4_Item_Cash"), c.bought ? 1 : 0);
        EXPECT_EQ(w.prefs.durable.get_int("Pickup_M4_Item_Status"), c.bought ? 1 : 0);
        EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"),
                        c.bought ? c.balance - c.price : c.balance);
        // Both outcomes keep the frame open and close the ask panel. They differ in the panel
        // shown instead: success in fourth place, not enough in third.
        EXPECT_EQ(w.panels(), c.bought ? "100100" : "101000") << c.balance;
        EXPECT_EQ(w.sound->history().back(), "play coin click");
    }
}

// Each step starts with all six panels raised, so a 0 in the result shows that the step closed
// that panel. A 1 alone could be a leftover, which is why the two purchase rows arrange the panels
// again before the press.
TEST(CoinWallet, EachStepSetsTheDialoguePanelsByItsRow) {
    struct Case {
        const char* step;
        std::function<void(Wallet&)> run;
        const char* panels;  // frame, ask, not enough, success, watch video, no video
    };
    const Case cases[] = {
        {"ask", [](Wallet& w) { w.wallet->UnlockItem(100); }, "110000"},
        {"bought",
         [](Wallet& w) {
             w.wallet->UnlockItem(100);
             // UnlockItem has just closed these panels. Raising them again shows that the purchase
             // closes the last two itself, while success stays down so that its 1 can only come
             // from the press.
             w.frame->set_active(true), w.not_enough->set_active(true), w.watch->set_active(true);
             w.wallet->Unlock_Button();
         },
         "100100"},
        {"too few",
         [](Wallet& w) {
             w.wallet->UnlockItem(1e6f);
             // Only the not enough panel is left down, so its 1 comes from the press. Success
             // stays up in the result: this path does not touch it.
             for (auto* p : {w.frame, w.ask, w.success, w.watch, w.no_video}) p->set_active(true);
             w.wallet->Unlock_Button();
         },
         "101100"},
        {"cancel", [](Wallet& w) { w.wallet->Cancel(); }, "010000"},
        {"watch video", [](Wallet& w) { w.wallet->Show_Rewarded_VideoAd(); }, "100010"},
        {"watched", [](Wallet& w) { w.wallet->Rewarding_Player(true); }, "000000"},
        {"no video", [](Wallet& w) { w.wallet->Rewarding_Player(false); }, "000001"},
    };
    for (const Case& c : cases) {
        Wallet w(1000);
        w.start({{.name = "M19", .cost = 100}});
        // Makes the item current without opening anything. UnlockItem opens no dialogue without a
        // current item.
        w.wallet->HidingObject_Name(w.items[0]->current_item());
        for (auto* p : {w.frame, w.ask, w.not_enough, w.success, w.watch, w.no_video}) {
            p->set_active(true);
        }
        c.run(w);
        EXPECT_EQ(w.panels(), c.panels) << c.step;
    }
}

TEST(CoinWallet, UnlockWithoutACurrentItemChargesNothing) {
    Wallet w(1000);
    w.start({});
    w.wallet->UnlockItem(300);  // no current item: nothing opens
    // The same reading as for a dialogue nobody has opened: the ask panel's own flag is on while
    // the frame is hidden.
    EXPECT_EQ(w.panels(), "010000");
    w.wallet->Unlock_Button();
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 1000);
    EXPECT_EQ(w.sound->history(), Lines{"play coin click"});
}

// The second press finds 700 coins against a price of 300, so the balance would allow another
// charge. It must be refused because the item has already been bought.
TEST(CoinWallet, AnAskPanelLeftOpenAfterAPurchaseDoesNotChargeAgain) {
    Wallet w(1000);
    w.start({{.name = "M19", .cost = 300}}, 0, /*with_frame=*/false);
    w.items[0]->Button_Click();
    w.wallet->Unlock_Button();
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 700);
    w.wallet->Cancel();  // with no frame the ask panel stays up
    EXPECT_TRUE(w.ask->active_self());
    w.wallet->Unlock_Button();
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 700);
}

// The item is current and affordable, so its hidden object is the only reason for UnlockItem to
// leave the dialogue shut. The price text stays empty, which shows that it stops before filling in
// the panel.
TEST(CoinWallet, AnItemOnAHiddenObjectOpensNoAskPanel) {
    Wallet w(1000);
    w.start({{.name = "M19", .cost = 300, .shown = true}});
    w.wallet->HidingObject_Name(w.items[0]->current_item());
    w.items[0]->object().set_active(false);
    w.wallet->UnlockItem(300);
    EXPECT_EQ(w.panels(), "010000");
    EXPECT_EQ(w.price->text, "");
}

// For a free coins item the reward is its amount, 100 + 250 = 350. The item stays locked and its
// video key stays 0, so the same item can be used again.
TEST(CoinWallet, AVideoForAFreeCoinsItemPaysItsAmountAndUnlocksNothing) {
    Wallet w(100);
    w.start(
        {{.name = "Coins", .kind = ItemButton::rewarded, .free_coins = true, .free_amount = 250}});
    w.items[0]->GetFree_Coins_Video_();
    EXPECT_EQ(w.panels(), "000010");
    host::LogCapture log;
    w.wallet->Rewarding_Player(true);  // what a bridge with a watched video would answer

    EXPECT_FLOAT_EQ(w.prefs.durable.get_float("TotalCoins"), 350);
    EXPECT_EQ(w.balance->text, "350");
    EXPECT_FALSE(w.items[0]->unlocked);
    EXPECT_EQ(w.prefs.get_int("Coins_Item_video"), 0);
    EXPECT_EQ(log.lines(), Lines{"vallTrue"});

    // At 1/64 s a frame, 19 frames stay just under 0.3 s and the 20th reaches 0.3125 s, so the
    // donor object appears after a delay of 0.3 s.
    w.world.step_frames(19);  // 0.297 s
    EXPECT_FALSE(w.donor->object().active_self());
    w.world.step();
    EXPECT_TRUE(w.donor->object().active_self());
    EXPECT_EQ(w.donor_text->text, "250+");
}

// The video key is written for both kinds. A coins item ignores that key when it starts, so it
// stays unlocked on the next visit only because its cash key is stored as well.
TEST(CoinWallet, AWatchedVideoUnlocksTheItemForGoodWhateverItsKind) {
    for (auto kind : {ItemButton::rewarded, ItemButton::coins}) {
        Wallet w(0);
        w.start({{.name = "BOW", .kind = kind, .cost = 900}});
        w.wallet->HidingObject_Name(w.items[0]->current_item());
        w.wallet->Rewarding_Player(true);
        EXPECT_TRUE(w.items[0]->unlocked) << kind;
        EXPECT_FALSE(w.locked(0)) << kind;
        EXPECT_EQ(w.prefs.durable.get_int("BOW_Item_video"), 1) << kind;
        EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 0) << kind;

        // Starting again makes the item work out its lock state from the saved keys, not from what
        // the first visit left in memory.
        w.start({{.name = "BOW", .kind = kind, .cost = 900}});  // the next visit
        EXPECT_TRUE(w.items[0]->unlocked) << kind;
        EXPECT_FALSE(w.locked(0)) << kind;
    }
}

TEST(CoinWallet, AVideoRequestEndsOnTheNoVideoPanelWithNothingChanged) {
    for (bool straight : {false, true}) {
        Wallet w(1000);
        w.start({{.name = "Katana", .kind = ItemButton::rewarded}});
        // Clears the writes made by the setup, so the later check for pending changes speaks for
        // the video request alone.
        w.prefs.save();
        w.items[0]->Button_Click();
        host::LogCapture log;
        w.sound->stop();
        // The request can come straight from the item or from the dialogue's watch button. Both
        // must reach the bridge and end the same way.
        if (straight) {
            w.items[0]->GetFree_Coins_Video_simple();
        } else {
            w.wallet->WatchRewardedVideo_Ad();
        }
        EXPECT_EQ(log.lines(),
                  (Lines{"showCal", "no video", "vall-----False", "no vid--not ready yet"}));
        EXPECT_EQ(w.panels(), "000001");
        EXPECT_FALSE(w.prefs.has_pending());
        EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 1000);
        EXPECT_FALSE(w.items[0]->unlocked);
        EXPECT_EQ(w.sound->history().back(), "play coin click");
    }
}

TEST(CoinWallet, WithoutABridgeAVideoRequestOnlyClicks) {
    Wallet w(1000);
    w.start({{.name = "Katana", .kind = ItemButton::rewarded}}, 0, true, /*with_bridge=*/false);
    w.items[0]->Button_Click();
    // The item's press has already opened the dialogue, so the panels are compared with this state
    // and not with a closed dialogue.
    const std::string before = w.panels();
    w.wallet->WatchRewardedVideo_Ad();
    EXPECT_EQ(w.panels(), before);
    EXPECT_EQ(w.sound->history().back(), "play coin click");
}

}  // namespace

// Every way to buy writes its keys in one save: a crash between two saves could keep the item
// without the charge, or the charge without the item.
TEST(CoinWallet, EveryPurchasePathIsOneSave) {
    struct Case {
        const char* path;
        ItemButton::Item_to_Pick kind;
        void (*buy)(Wallet&);
        // The button charges 1000 - 300 = 700. The two video rows keep 1000, since a watched video
        // takes the place of the price.
        float balance_after;
        const char* key;  // the unlock key that must be durable with the balance
    };
    const Case cases[] = {
        {"unlock button", ItemButton::coins,
         [](Wallet& w) {
             w.items[0]->Button_Click();
             w.wallet->Unlock_Button();
         },
         700, "M19_Item_Cash"},
        {"video for a coins item", ItemButton::coins,
         [](Wallet& w) {
             w.wallet->HidingObject_Name(w.items[0]->current_item());
             w.wallet->Rewarding_Player(true);
         },
         1000, "M19_Item_Cash"},
        {"video for a video item", ItemButton::rewarded,
         [](Wallet& w) {
             w.wallet->HidingObject_Name(w.items[0]->current_item());
             w.wallet->Rewarding_Player(true);
         },
         1000, "M19_Item_video"},
    };
    for (const Case& c : cases) {
        Wallet w(1000);
        w.start({{.name = "M19", .kind = c.kind, .cost = 300}});
        // Flushes the setup's own writes first, so that neither the save count nor the pending
        // check picks them up.
        w.prefs.save();
        const int saves_before = w.prefs.saves;
        c.buy(w);
        EXPECT_EQ(w.prefs.saves - saves_before, 1) << c.path;
        // One save is not enough by itself: a key written after it would still be waiting here.
        EXPECT_FALSE(w.prefs.has_pending()) << c.path;
        EXPECT_EQ(w.prefs.durable.get_int(c.key), 1) << c.path;
        EXPECT_FLOAT_EQ(w.prefs.durable.get_float("TotalCoins"), c.balance_after) << c.path;
    }
}
