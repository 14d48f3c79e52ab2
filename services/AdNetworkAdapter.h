#pragma once
// What the advert orchestration asks of one advertising network's adapter. An adapter wraps
// its network's SDK and reports back to the orchestration (AdOrchestration::InterstitialLoaded,
// InterstitialFailed, RewardedLoaded, RewardedFailed, OnRewardedVideoFinished,
// OnRewardVideoMiddleClosed), from the main thread or from the SDK's own threads; a report may
// also come synchronously from inside a request.
#include "services/AdCodes.h"

class AdNetworkAdapter {
  public:
    virtual ~AdNetworkAdapter() = default;
    /// The network this adapter serves (1-6).
    virtual ADS network() const = 0;
    /// Starts loading an interstitial for `page`, or reports one that is already loaded.
    virtual void RequestInterstitial(AdRequestPage page) = 0;
    /// Shows the loaded interstitial when there is one; false when nothing was ready.
    virtual bool ShowInterstitialIfReady() = 0;
    /// Starts loading a rewarded video, or reports one that is already loaded.
    virtual void RequestRewardedVideo() = 0;
    /// Shows the loaded rewarded video.
    virtual void ShowRewardedVideo() = 0;
};
