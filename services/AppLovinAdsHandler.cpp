/*
 * Runs interstitial and rewarded adverts through one network SDK and reports each outcome to ads_.
 * A request is answered at once when an advert is already loaded or no SDK is present; otherwise
 * it raises the preloading flag of its kind and starts a load. The load's callback ends in the
 * event handler or in LoadFailed, which lower that flag before reporting.
 */
#include "services/AppLovinAdsHandler.h"

#include "engine/core/TypeRegistry.h"
#include "services/AdOrchestration.h"
#include "services/sdk/StandInAdNetwork.h"

void AppLovinAdsHandler::Awake() {
    Instance = this;
}

void AppLovinAdsHandler::Initialize() {
    // Without an SDK initialized_ stays false, so a later call can still do the setup; after a
    // completed setup further calls do nothing.
    if (!sdk_ || initialized_) return;
    Record("SetSdkKey");
    Record("InitializeSdk");
    Record("SetTestAdsEnabled.false");
    Record("SetUnityAdListener.PluginManager");
    initialized_ = true;
}

void AppLovinAdsHandler::RequestInterstitial(AdRequestPage) {
    if (sdk_ && sdk_->IsLoaded(InterstitialZoneID)) {
        ads_->InterstitialLoaded(ADS::APPLOVIN);
        return;
    }
    if (!sdk_) {
        ads_->InterstitialFailed(ADS::APPLOVIN);
        return;
    }
    // Must be raised before Load: the handler ignores a loaded event while the flag is down, so a
    // callback run from inside Load would be lost.
    interPreloading_ = true;
    Record("PreloadInterstitial");
    sdk_->Load(InterstitialZoneID, [this](bool ok) {
        ok ? onAppLovinEventReceived("LOADEDINTER") : LoadFailed(false);
    });
}

bool AppLovinAdsHandler::ShowInterstitialIfReady() {
    if (!sdk_ || !sdk_->IsLoaded(InterstitialZoneID)) return false;
    Record("ShowInterstitial");
    // No completion callback is passed, as an interstitial pays no reward; the caller learns only
    // what Show returns.
    return sdk_->Show(InterstitialZoneID, nullptr);
}

void AppLovinAdsHandler::RequestRewardedVideo() {
    if (sdk_ && sdk_->IsLoaded(RewardedZoneID)) {
        ads_->RewardedLoaded(ADS::APPLOVIN);
        return;
    }
    if (!sdk_) {
        ads_->RewardedFailed(ADS::APPLOVIN);
        return;
    }
    rewardPreloading_ = true;
    Record("LoadIncent");
    sdk_->Load(RewardedZoneID, [this](bool ok) {
        ok ? onAppLovinEventReceived("LOADEDREWARDED") : LoadFailed(true);
    });
}

void AppLovinAdsHandler::ShowRewardedVideo() {
    if (!sdk_) return;
    Record("ShowRewarded");
    sdk_->Show(RewardedZoneID, [this](bool completed) {
        // A video watched to the end takes the same path as the network's text event, while one
        // closed early is reported as such and earns nothing.
        if (completed)
            onAppLovinEventReceived("REWARDAPPROVED");
        else
            ads_->OnRewardVideoMiddleClosed();
    });
}

// Loaded events count only while their kind is preloading, so a repeated one is reported once. An
// unknown text is ignored.
void AppLovinAdsHandler::onAppLovinEventReceived(const std::string& event) {
    if (event == "REWARDAPPROVED") {
        ads_->OnRewardedVideoFinished();
    } else if (event == "LOADEDINTER" && interPreloading_) {
        interPreloading_ = false;
        ads_->InterstitialLoaded(ADS::APPLOVIN);
    } else if (event == "LOADEDREWARDED" && rewardPreloading_) {
        rewardPreloading_ = false;
        ads_->RewardedLoaded(ADS::APPLOVIN);
    } else if (event == "LOADFAILED") {
        // The event names no kind: it fails whatever is preloading.
        if (interPreloading_) LoadFailed(false);
        if (rewardPreloading_) LoadFailed(true);
    }
}

void AppLovinAdsHandler::LoadFailed(bool rewarded) {
    if (rewarded && rewardPreloading_) {
        rewardPreloading_ = false;
        ads_->RewardedFailed(ADS::APPLOVIN);
    } else if (!rewarded && interPreloading_) {
        interPreloading_ = false;
        ads_->InterstitialFailed(ADS::APPLOVIN);
    }
}

ENGINE_REGISTER_TYPE(AppLovinAdsHandler, AdNetworkHandler) {
    type.field("Instance", &AppLovinAdsHandler::Instance)
        .field("SDK_KEY", &AppLovinAdsHandler::SDK_KEY)
        .field("InterstitialZoneID", &AppLovinAdsHandler::InterstitialZoneID)
        .field("RewardedZoneID", &AppLovinAdsHandler::RewardedZoneID)
        .method("onAppLovinEventReceived", &AppLovinAdsHandler::onAppLovinEventReceived);
}
