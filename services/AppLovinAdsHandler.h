#pragma once
// Adapter of advertising network 6 (APPLOVIN): the network reports by text events to its
// listener ("LOADEDINTER", "LOADEDREWARDED", "LOADFAILED", "REWARDAPPROVED"); a load failure
// counts for the kind that is preloading.
#include "services/AdNetworkHandler.h"

#include <string>

class AppLovinAdsHandler : public AdNetworkHandler {
  public:
    static inline engine::Ref<AppLovinAdsHandler> Instance;
    std::string SDK_KEY, InterstitialZoneID, RewardedZoneID;

    void Awake() override;
    /// Sets the key, initialises, turns test adverts off, registers "PluginManager" as listener.
    void Initialize() override;
    ADS network() const override { return ADS::APPLOVIN; }
    void RequestInterstitial(AdRequestPage page) override;
    bool ShowInterstitialIfReady() override;
    void RequestRewardedVideo() override;
    void ShowRewardedVideo() override;

    /// The network's listener entry.
    void onAppLovinEventReceived(const std::string& event);

  private:
    /// A load of one kind failed (the stand-in knows which; the text event does not).
    void LoadFailed(bool rewarded);
    bool interPreloading_ = false;
    bool rewardPreloading_ = false;
};
