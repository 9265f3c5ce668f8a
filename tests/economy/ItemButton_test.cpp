// Item buttons: lock state from the saved keys, and what a press opens.
#include "economy/ItemButton.h"

#include <gtest/gtest.h>

#include "support/wallet_fixture.h"

namespace {

using support::Wallet;

// Only the value 1 in the item's own key unlocks it: a cash key of 2 leaves a coins item locked,
// and so does a video key of 1. A simple item is open with both keys at 0.
TEST(ItemButton, EachKindReadsOnlyItsOwnUnlockKeyAtStart) {
    struct Case {
        ItemButton::Item_to_Pick kind;
        int cash_key, video_key;
        bool unlocked;
    };
    const Case cases[] = {
        {ItemButton::coins, 1, 0, true},     {ItemButton::coins, 0, 1, false},
        {ItemButton::coins, 2, 0, false},    {ItemButton::rewarded, 0, 1, true},
        {ItemButton::rewarded, 1, 0, false}, {ItemButton::simple, 0, 0, true},
    };
    for (const Case& c : cases) {
        Wallet w(0);
        // Both keys are set before start because the lock state is read there.
        w.prefs.set_int("Pickup_AK47_Item_Cash", c.cash_key);
        w.prefs.set_int("Pickup_AK47_Item_video", c.video_key);
        host::LogCapture log;
        w.start({{.name = "Pickup_AK47", .kind = c.kind}});
        EXPECT_EQ(w.items[0]->unlocked, c.unlocked) << c.kind << c.cash_key << c.video_key;
        EXPECT_EQ(w.locked(0), !c.unlocked) << c.kind << c.cash_key << c.video_key;
        // The log line carries the cash key even for kinds that ignore it, such as
        // "1---Pickup_AK47" for a locked rewarded item.
        EXPECT_TRUE(log.contains(std::to_string(c.cash_key) + "---Pickup_AK47"));
    }
}

// The keys are built from the object's name alone, so buying the first knife also opens the second
// once both have started again.
TEST(ItemButton, ItemsOfTheSameNameShareTheirKeys) {
    Wallet w(1000);
    w.start({{.name = "knife", .cost = 100}, {.name = "knife", .cost = 100}});
    w.items[0]->Button_Click();
    w.wallet->Unlock_Button();
    w.start({{.name = "knife", .cost = 100}, {.name = "knife", .cost = 100}});
    EXPECT_TRUE(w.items[0]->unlocked);
    EXPECT_TRUE(w.items[1]->unlocked);
}

// One item is open through its saved key and the other through its kind. Neither may become the
// wallet's current item, or a later Unlock_Button could act on it.
TEST(ItemButton, AnUnlockedOrSimpleItemsButtonOnlyClicks) {
    Wallet w(1000);
    w.prefs.set_int("M19_Item_Cash", 1);
    w.start({{.name = "M19", .cost = 100}, {.name = "knife", .kind = ItemButton::simple}});
    for (ItemButton* item : w.items) {
        // Both items play through the same sound source, so the check is for one more entry and
        // not for a fixed total.
        const std::size_t sounds = w.sound->history().size();
        item->Button_Click();
        EXPECT_EQ(w.panels(), "010000") << item->object().name();
        EXPECT_EQ(w.wallet->current_item(), nullptr);
        EXPECT_EQ(w.sound->history().size(), sounds + 1);
    }
}

TEST(ItemButton, ALockedItemOpensTheDialogueOfItsKind) {
    Wallet w(1000);
    w.start({{.name = "M19", .cost = 100}, {.name = "BOW", .kind = ItemButton::rewarded}});
    w.items[0]->Button_Click();
    EXPECT_EQ(w.panels(), "110000");
    EXPECT_EQ(w.price->text, "100");
    EXPECT_EQ(w.wallet->current_item(), w.items[0]);
    // Pressed with the first dialogue still open: the ask panel must give way to the video panel,
    // and the current item must change with it, or the next step would apply to the wrong item.
    w.items[1]->Button_Click();
    EXPECT_EQ(w.panels(), "100010");
    EXPECT_EQ(w.wallet->current_item(), w.items[1]);
}

// Each of the three entry points has to check for the wallet itself, before any sound or panel is
// touched.
TEST(ItemButton, AButtonWithoutAWalletDoesNothing) {
    Wallet w(1000);
    w.start({{.name = "M19", .cost = 100}});
    w.items[0]->wallet = nullptr;
    w.items[0]->Button_Click();
    w.items[0]->GetFree_Coins_Video_();
    w.items[0]->GetFree_Coins_Video_simple();
    EXPECT_EQ(w.panels(), "010000");
    EXPECT_TRUE(w.sound->history().empty());
}

// The price of 1500 is above the balance of 1000, yet the unlock goes through. Auto_Unlock_ does
// not look at the balance, so checking it and charging are left to the caller.
TEST(ItemButton, AnAutomaticUnlockStoresTheCoinsKeyWithoutCharging) {
    Wallet w(1000);
    w.start({{.name = "Pickup_Sniper", .cost = 1500}});
    w.items[0]->Auto_Unlock_();
    EXPECT_TRUE(w.items[0]->unlocked);
    EXPECT_FALSE(w.locked(0));
    EXPECT_EQ(w.prefs.durable.get_int("Pickup_Sniper_Item_Cash"), 1);
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 1000);
}

}  // namespace
