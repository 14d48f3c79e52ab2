/*
 * Translates between the orchestration's requests and the SDK's load and show callbacks. A
 * game-page request ends in a loaded or failed report, at once or from the callback, and so drives
 * the failover; a menu-page request reports nothing when it fails. The first load result also
 * completes the start-up if it belongs to the menu page. Banners stay outside this flow and depend
 * only on the plan, the connection and two shown flags.
 */
#include "services/AdmobHandler_Trelvo.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "services/AdOrchestration.h"
#include "services/sdk/StandInAdNetwork.h"

using engine::Log;

namespace {
int ActiveSceneIndex() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    // Without an active scene the -1 cannot match the menu scene's index.
    return s ? s->buildIndex : -1;
}
} // namespace

void AdmobHandler_Trelvo::Awake() {
    Instance = this;
}

void AdmobHandler_Trelvo::Initialize() {
    InitializeForMenu(false);
}

void AdmobHandler_Trelvo::InitializeForMenu(bool menuPage) {
    if (!sdk_) return;
    if (!initialized_) Record("Initialize");
    // With a menu load, initialisation is complete only when its result arrives; without one there
    // is nothing to wait for.
    if (menuPage)
        LoadInterstitial(AdRequestPage::Menu_Page);
    else
        initialized_ = true;
}

bool AdmobHandler_Trelvo::InterstitialIsLoaded() const {
    return sdk_ && sdk_->IsLoaded(InterstitialAdID);
}

void AdmobHandler_Trelvo::LoadInterstitial(AdRequestPage page) {
    Record("LoadInterstitial");
    sdk_->Load(InterstitialAdID, [this, page](bool filled) {
        // Read before the flag is set, so just one result in this object's life can count as the
        // start-up's.
        const bool startUp = !firstResultSeen_;
        firstResultSeen_ = true;
        if (filled) {
            // Only a filled load restarts the delay; a failed one leaves the elapsed time alone. A
            // menu load was not asked through the lane, so its ready report is normally logged and
            // ignored.
            ads_->ResetAdToAdDelay();
            Log::Info("Admob Request Loaded");
            ads_->InterstitialLoaded(ADS::ADMOB);
        } else {
            Log::Info("Admob Request Failed");
            // The start-up's menu load does not fail over: nothing was asked of the list.
            if (page == AdRequestPage::Game_Page) ads_->InterstitialFailed(ADS::ADMOB);
        }
        if (startUp && page == AdRequestPage::Menu_Page) {
            initialized_ = true;
            if (onInitialized) onInitialized();
        }
    });
}

void AdmobHandler_Trelvo::RequestInterstitial(AdRequestPage page) {
    if (!sdk_) {
        // Reporting failure inside the request lets Ask move straight on to the next entry.
        if (page == AdRequestPage::Game_Page) ads_->InterstitialFailed(ADS::ADMOB);
        return;
    }
    if (page == AdRequestPage::Menu_Page) {
        if (!InterstitialIsLoaded()) LoadInterstitial(page);
        return;
    }
    // Checked before looking for a loaded advert, so one that is already loaded is held back too.
    // With a delay of 30, a request 5 seconds after a load passes to the next network.
    if (!ads_->AdToAdDelayPassed()) {
        Log::Info("Admob Request Still In Delay Time");
        ads_->InterstitialFailed(ADS::ADMOB);
        return;
    }
    if (InterstitialIsLoaded())
        ads_->InterstitialLoaded(ADS::ADMOB);
    else
        LoadInterstitial(page);
}

bool AdmobHandler_Trelvo::ShowInterstitialIfReady() {
    if (!InterstitialIsLoaded()) return false;
    Record("ShowInterstitial");
    // Read before showing, because the close callback runs later, when another scene may be
    // active.
    const bool menuScene = ActiveSceneIndex() == 1;
    return sdk_->Show(InterstitialAdID, [this, menuScene](bool) {
        if (menuScene && onMenuAdClosed) onMenuAdClosed();
    });
}

void AdmobHandler_Trelvo::RequestRewardedVideo() {
    if (!sdk_) {
        ads_->RewardedFailed(ADS::ADMOB);
        return;
    }
    // Rewarded videos have no delay check; a loaded one is reported without asking the SDK again.
    if (sdk_->IsLoaded(rewardedVideoAdID)) {
        ads_->RewardedLoaded(ADS::ADMOB);
        return;
    }
    Record("LoadRewardedVideo");
    sdk_->Load(rewardedVideoAdID, [this](bool filled) {
        if (filled)
            ads_->RewardedLoaded(ADS::ADMOB);
        else
            ads_->RewardedFailed(ADS::ADMOB);
    });
}

void AdmobHandler_Trelvo::ShowRewardedVideo() {
    if (!sdk_) return;
    Record("ShowRewardedVideo");
    sdk_->Show(rewardedVideoAdID, [this](bool completed) {
        if (completed) {
            ads_->OnRewardedVideoFinished(); // the network's rewarded event
            return;
        }
        // Accepted only once ShowRewardedVideoAd has released the lock and left the lane at NONE;
        // a callback on the SDK's thread waits for that.
        ads_->RequestRewardedVideoAd(); // closed without reward
        ads_->OnRewardVideoMiddleClosed();
    });
}

bool AdmobHandler_Trelvo::BannerAllowed(bool mini) const {
    if (!ads_ || !sdk_ || !ads_->isInternetAvailable() || !ads_->configured()) return false;
    const AdPlan p = ads_->plan();
    return mini ? p.isMiniBannerAdAvailable : p.isBannerAdAvailable;
}

bool AdmobHandler_Trelvo::SetBanner(bool mini, bool shown) {
    bool& state = mini ? miniBannerShown : bannerShown;
    // The permission check applies to hiding as well: offline, a hide returns false and the flag
    // keeps its value.
    if (!BannerAllowed(mini) || state == shown) return false;
    // A small banner sits at the top centre, the banner at the bottom centre.
    Record(std::string(shown ? "Show" : "Hide") + (mini ? "MiniBanner." : "Banner.") + BannerAdId);
    // Writes through the reference to whichever flag was selected, so the next identical call is
    // refused.
    state = shown;
    return true;
}

bool AdmobHandler_Trelvo::ShowBannerView() {
    return SetBanner(false, true);
}

bool AdmobHandler_Trelvo::HideBannerView() {
    return SetBanner(false, false);
}

bool AdmobHandler_Trelvo::ShowMiniBannerView() {
    return SetBanner(true, true);
}

bool AdmobHandler_Trelvo::HideMiniBannerView() {
    return SetBanner(true, false);
}

ENGINE_REGISTER_TYPE(AdmobHandler_Trelvo, AdNetworkHandler) {
    // The strings are the registered names, so renaming a C++ member does not change them.
    type.field("Instance", &AdmobHandler_Trelvo::Instance)
        .field("appID", &AdmobHandler_Trelvo::appID)
        .field("InterstitialAdID", &AdmobHandler_Trelvo::InterstitialAdID)
        .field("rewardedVideoAdID", &AdmobHandler_Trelvo::rewardedVideoAdID)
        .field("BannerAdId", &AdmobHandler_Trelvo::BannerAdId)
        .field("bannerShown", &AdmobHandler_Trelvo::bannerShown)
        .field("miniBannerShown", &AdmobHandler_Trelvo::miniBannerShown)
        .method("ShowBannerView", &AdmobHandler_Trelvo::ShowBannerView)
        .method("HideBannerView", &AdmobHandler_Trelvo::HideBannerView)
        .method("ShowMiniBannerView", &AdmobHandler_Trelvo::ShowMiniBannerView)
        .method("HideMiniBannerView", &AdmobHandler_Trelvo::HideMiniBannerView);
}
