#pragma once
// Adapter of advertising network 3 (VUNGLE): a skippable placement serves interstitials, a
// rewarded placement rewarded videos; the network reports "playable" and "finished" events.
#include "services/AdNetworkHandler.h"

#include <string>

class VungleAdHandler_Trelvo : public AdNetworkHandler {
  public:
    static inline engine::Ref<VungleAdHandler_Trelvo> Instance;
    std::string appID, SkippableAdPlacementID, RewardedVideoPlacementID;
    /// The skippable placement is ready (set by the playable event, cleared by a show).
    bool InterstialIsLoaded = false;

    void Awake() override;
    void Initialize() override;
    ADS network() const override { return ADS::VUNGLE; }
    void RequestInterstitial(AdRequestPage page) override;
    bool ShowInterstitialIfReady() override;
    void RequestRewardedVideo() override;
    void ShowRewardedVideo() override;

    /// The network's events.
    void onAdPlayableEvent(const std::string& placement, bool playable);
    void onAdFinishedEvent(const std::string& placement, bool completedView);
};
