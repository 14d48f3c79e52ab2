#pragma once
// Adapter of advertising network 5 (FACEBOOK, the audience network): one interstitial and one
// rewarded advert object; a rewarded video pays when the network's server-side validation
// succeeds. The SDK answers on its own thread.
#include "services/AdNetworkHandler.h"

#include <atomic>
#include <string>

class FacebookAdsHandler : public AdNetworkHandler {
  public:
    static inline engine::Ref<FacebookAdsHandler> Instance;
    std::string interstitial_placement_id, rewarded_placement_id;

    void Awake() override;
    void Initialize() override;
    ADS network() const override { return ADS::FACEBOOK; }
    void RequestInterstitial(AdRequestPage page) override;
    bool ShowInterstitialIfReady() override;
    void RequestRewardedVideo() override;
    void ShowRewardedVideo() override;

  private:
    std::atomic<bool> interLoaded_{false};
};
