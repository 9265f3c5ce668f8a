// The automatic purchase of one item.
#include "economy/AutoPurchase.h"

#include <gtest/gtest.h>

#include "support/wallet_fixture.h"

namespace {

// A wallet scene with one sniper rifle at 1500 coins and the automatic purchase attached to that
// rifle's own object. The list and the "Unlocked" object are kept at hand because a purchase swaps
// one for the other.
struct Automatic : support::Wallet {
    Automatic(float coins, bool owned) : Wallet(coins) {
        // The key must be stored before start, since the item works out its lock state from the
        // saved keys at that point.
        if (owned) prefs.set_int("Pickup_Sniper_Item_Cash", 1);
        start({{.name = "Pickup_Sniper", .cost = 1500}});
        host::Scene& s = world.scene();
        list = &s.create_object("Items");
        shown_after = &Screen::hidden(s, "Unlocked");
        unlocker = &items[0]->object().add<AutoPurchase>();
        // Disabled before the world runs, so its start, and with it the delay, waits until a test
        // enables it.
        unlocker->set_enabled(false);
        unlocker->item_ = items[0];
        unlocker->item_list = list;
        unlocker->Auto_Unlock_dialogue = shown_after;
        unlocker->currency_text = balance;
    }
    host::GameObject *list = nullptr, *shown_after = nullptr;
    AutoPurchase* unlocker = nullptr;
};

// A balance equal to the price is enough and leaves 0, while one coin less buys nothing. An item
// already owned is not charged for, even with 3000 coins at hand.
TEST(AutoPurchase, BuysALockedItemOnceTheBalanceCoversIt) {
    struct Case {
        float balance;
        bool owned, bought;
        float left;
    };
    const Case cases[] = {
        {1500, false, true, 0}, {1499, false, false, 1499}, {3000, true, false, 3000}};
    for (const Case& c : cases) {
        Automatic a(c.balance, c.owned);
        EXPECT_TRUE(support::check(*a.unlocker).empty());
        a.run(5);  // disabled, it waits for the selection screen
        EXPECT_FALSE(a.shown_after->active_self());

        a.unlocker->set_enabled(true);
        a.world.step();  // its start
        // A frame is 1/64 s, so 12 frames make 0.1875 s and nothing may have happened yet. The
        // 13th, at 0.203 s, passes the 0.2 s delay.
        a.world.step_frames(12);
        EXPECT_FLOAT_EQ(a.prefs.get_float("TotalCoins"), c.balance);
        // Read just before the deciding frame, so the difference counts the saves of that frame
        // alone.
        const int saves_before = a.prefs.saves;
        a.world.step();  // 0.2 s after the start
        // The charge and the unlock in one save: no crash can keep the rifle without the charge.
        EXPECT_EQ(a.prefs.saves - saves_before, c.bought ? 1 : 0) << c.balance;
        if (c.bought) {
            EXPECT_EQ(a.prefs.durable.get_int("Pickup_Sniper_Item_Cash"), 1);
        }
        EXPECT_FLOAT_EQ(a.prefs.get_float("TotalCoins"), c.left) << c.balance;
        EXPECT_EQ(a.items[0]->unlocked, c.bought || c.owned) << c.balance;
        EXPECT_EQ(a.list->active_self(), !c.bought) << c.balance;
        EXPECT_EQ(a.shown_after->active_self(), c.bought) << c.balance;
        if (c.bought) {
            EXPECT_FLOAT_EQ(a.prefs.durable.get_float("TotalCoins"), c.left);
            EXPECT_EQ(a.balance->text, host::text(c.left));
        }

        a.unlocker->set_enabled(false);
        a.unlocker->set_enabled(true);
        // The item is locked again and the balance would cover it, so an unchanged balance shows
        // that enabling it again does not repeat the purchase.
        a.prefs.set_float("TotalCoins", 10000);
        a.items[0]->unlocked = false;
        a.run(1);  // it runs only once, at its first start
        EXPECT_FLOAT_EQ(a.prefs.get_float("TotalCoins"), 10000);
    }
}

TEST(AutoPurchase, TheSceneCheckWantsItToStartDisabled) {
    Automatic a(0, false);
    a.unlocker->set_enabled(true);
    EXPECT_EQ(support::check(*a.unlocker).size(), 1u);
}

}  // namespace
