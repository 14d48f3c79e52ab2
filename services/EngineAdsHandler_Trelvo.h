#pragma once
// Adapter of advertising network 1 (ENGINEADS). The network preloads its placements itself:
// a request only asks whether a placement is ready and fails over at once when it is not
// (starting a new preload for a later request).
#include "services/AdNetworkHandler.h"

#include <string>

class EngineAdsHandler_Trelvo : public AdNetworkHandler {
  public:
    static inline engine::Ref<EngineAdsHandler_Trelvo> Instance;
    /// Game id and test mode (scene settings).
    std::string AdID;
    bool testMode = false;
    static constexpr const char* SKIPPABLE_VIDEO = "video";
    static constexpr const char* REWARDED_VIDEO = "rewardedVideo";

    void Awake() override;
    void Initialize() override;
    ADS network() const override { return ADS::ENGINEADS; }
    void RequestInterstitial(AdRequestPage page) override;
    bool ShowInterstitialIfReady() override;
    void RequestRewardedVideo() override;
    void ShowRewardedVideo() override;

  private:
    void Preload(const char* placement);
};
