/*
 * Refuses each video request within the same call. When CurrentCash::WatchRewardedVideo_Ad asks,
 * Rewarding_Player(false) has already switched the panels before that method goes on to its click;
 * with no wallet set, only the log lines remain.
 */
#include "economy/Ads_RewardedVideo.h"

#include "economy/CurrentCash.h"
#include "host/core/log.h"
#include "host/core/reflect.h"

void Ads_RewardedVideo::Show_RewardedVideo() {
    host::log("showCal");
    if (CurrentCash* wallet = rewarding_Object.get()) wallet->Rewarding_Player(false);
    host::log("no vid--not ready yet");
}

namespace {

// clang-format off
const host::Reflect<Ads_RewardedVideo> reflect_ads_rewarded_video =
    host::Reflect<Ads_RewardedVideo>("Ads_RewardedVideo")
        .field("rewarding_Object", &Ads_RewardedVideo::rewarding_Object).required()
        .op("Show_RewardedVideo", &Ads_RewardedVideo::Show_RewardedVideo);
// clang-format on

}  // namespace
