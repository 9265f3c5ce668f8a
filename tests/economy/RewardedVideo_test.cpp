// The rewarded-video bridge answers every request with "no video".
#include "economy/RewardedVideo.h"

#include <gtest/gtest.h>

#include "support/wallet_fixture.h"

namespace {

// The item's own press already makes one request. Two more in a row must give the same four lines
// and the same panel, so one refusal does not affect the next.
TEST(RewardedVideo, EveryRequestIsAnsweredAtOnceWithNoVideo) {
    support::Wallet w(1000);
    w.start(
        {{.name = "Coins", .kind = ItemButton::rewarded, .free_coins = true, .free_amount = 500}});
    // Leaves nothing pending, so the check at the end shows that the requests wrote no keys.
    w.prefs.save();
    auto* bridge = w.wallet->object().get<RewardedVideo>();
    ASSERT_NE(bridge, nullptr);
    w.items[0]->GetFree_Coins_Video_();
    for (int request = 0; request < 2; ++request) {
        host::LogCapture log;
        bridge->Show_RewardedVideo();
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"showCal", "no video", "vall-----False",
                                                         "no vid--not ready yet"}));
        EXPECT_EQ(w.panels(), "000001");
    }
    // Lets time pass before the last checks, since the donor object appears only after a delay and
    // would be missed at once.
    w.run(1);
    EXPECT_FLOAT_EQ(w.prefs.get_float("TotalCoins"), 1000);
    EXPECT_FALSE(w.prefs.has_pending());
    EXPECT_FALSE(w.donor->object().active_self());
}

// The two middle lines of the usual answer are missing here, and the call must still return
// normally with no wallet to report to.
TEST(RewardedVideo, WithoutAWalletItOnlyLogs) {
    support::Screen screen;
    RewardedVideo* bridge = nullptr;
    screen.open("CarChooseScene",
                [&](host::Scene& s) { bridge = &s.create_object("Ads").add<RewardedVideo>(); });
    host::LogCapture log;
    bridge->Show_RewardedVideo();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"showCal", "no vid--not ready yet"}));
}

}  // namespace
