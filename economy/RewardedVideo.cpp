/*
 * Turns a video request into an immediate refusal by calling back into the wallet, which shows its
 * no-video panel.
 */
#include "economy/RewardedVideo.h"

#include "economy/CoinWallet.h"
#include "host/core/log.h"
#include "host/core/reflect.h"

void RewardedVideo::Show_RewardedVideo() {
    host::log("showCal");
    // With an empty wallet reference no answer is sent and only the log lines remain.
    if (CoinWallet* to = wallet.get()) to->Rewarding_Player(false);
    host::log("no vid--not ready yet");
}

namespace {

// clang-format off
const host::Reflect<RewardedVideo> reflect_ads_rewarded_video =
    host::Reflect<RewardedVideo>("Ads_RewardedVideo")
        .field("rewarding_Object", &RewardedVideo::wallet).required()
        .op("Show_RewardedVideo", &RewardedVideo::Show_RewardedVideo);
// clang-format on

}  // namespace
