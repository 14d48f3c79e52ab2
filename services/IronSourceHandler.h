#pragma once
// Adapter of advertising network 4 (IRONSOURCE): ad units "interstitial" and "rewardedvideo".
// Rewarded videos are preloaded by the network: a request that finds none available fails
// over at once. A rewarded video pays on close when the network's rewarded event came first.
// The SDK answers on its own thread.
#include "services/AdNetworkHandler.h"

#include <atomic>
#include <string>

class IronSourceHandler : public AdNetworkHandler {
  public:
    static inline engine::Ref<IronSourceHandler> Instance;
    std::string App_ID;
    static constexpr const char* INTERSTITIAL = "interstitial";
    static constexpr const char* REWARDED = "rewardedvideo";

    void Awake() override;
    /// Initialises both ad units (and validates the integration).
    void Initialize() override;
    ADS network() const override { return ADS::IRONSOURCE; }
    void RequestInterstitial(AdRequestPage page) override;
    bool ShowInterstitialIfReady() override;
    void RequestRewardedVideo() override;
    void ShowRewardedVideo() override;

  private:
    std::atomic<bool> rewarded_{false};
};
