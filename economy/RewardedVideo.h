#pragma once
// The one place the wallet asks for a rewarded video. No video service is
// attached: every request is answered at once, before the call returns, with
// "no video".

#include "host/core/component.h"
#include "host/core/ref.h"

class CoinWallet;

class RewardedVideo : public host::Component {
public:
    host::Ref<CoinWallet> wallet;  // the wallet that receives the answer

    // Answers one request: Rewarding_Player(false) on wallet.
    void Show_RewardedVideo();
};
