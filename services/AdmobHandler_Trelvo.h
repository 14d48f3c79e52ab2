#pragma once
// Adapter of advertising network 2 (ADMOB). Game-page interstitials respect the ad-to-ad delay
// (a request inside it passes to the next network); menu-page interstitials serve the start-up
// menu advert, whose first load result (filled or not) marks the adapter initialised.
// The SDK answers on its own thread.
//
// Banners: a banner (bottom centre of the screen) and a small banner (top centre) of the
// BannerAdId unit, shown and hidden on request, only while the network is reachable and the
// base document allows that kind (isBannerAdAvailable, isMiniBannerAdAvailable). Nothing in
// the game asks for them; the stand-in records the calls and keeps the shown state.
#include "services/AdNetworkHandler.h"

#include <functional>
#include <string>

class AdmobHandler_Trelvo : public AdNetworkHandler {
  public:
    static inline engine::Ref<AdmobHandler_Trelvo> Instance;
    std::string appID, InterstitialAdID, rewardedVideoAdID, BannerAdId;
    /// Called (on the SDK's thread) after the first interstitial load result: the start-up
    /// goes on (PluginManager.OnAdmobInitialized through the main thread).
    std::function<void()> onInitialized;
    /// Called (on the SDK's thread) when an interstitial shown in the menu-advert scene closes.
    std::function<void()> onMenuAdClosed;

    void Awake() override;
    /// Creates the interstitial for InterstitialAdID; `menuPage` also requests it for the menu.
    void Initialize() override;
    void InitializeForMenu(bool menuPage);
    ADS network() const override { return ADS::ADMOB; }
    void RequestInterstitial(AdRequestPage page) override;
    bool ShowInterstitialIfReady() override;
    bool InterstitialIsLoaded() const;
    void RequestRewardedVideo() override;
    void ShowRewardedVideo() override;

    /// Each returns whether the call reached the SDK (allowed, and a change of state).
    bool ShowBannerView();
    bool HideBannerView();
    bool ShowMiniBannerView();
    bool HideMiniBannerView();
    /// A banner / small banner is on screen.
    bool bannerShown = false;
    bool miniBannerShown = false;

  private:
    void LoadInterstitial(AdRequestPage page);
    /// Reachable and the document allows this kind (`mini`: the small banner).
    bool BannerAllowed(bool mini) const;
    bool SetBanner(bool mini, bool shown);
    bool firstResultSeen_ = false;
};
