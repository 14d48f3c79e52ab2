/*
 * Connects one ad network's SDK to the shared ad logic behind `ads_`. Requests report loaded or
 * failed to `ads_`, at once when the state is known and otherwise from the SDK's callback.
 * Rewarded videos are loaded ahead, at Initialize, after a request that found none, and after each
 * one closes, so a request for one never waits.
 */
#include "services/IronSourceHandler.h"

#include "engine/core/TypeRegistry.h"
#include "services/AdOrchestration.h"
#include "services/sdk/StandInAdNetwork.h"

void IronSourceHandler::Awake() {
    Instance = this;
}

void IronSourceHandler::Initialize() {
    // Without an SDK, initialized_ stays false, so a later call can still do the work. A repeated
    // call after success does nothing.
    if (!sdk_ || initialized_) return;
    Record("Initialize");
    Record("ValidateIntegration");
    initialized_ = true;
    sdk_->Load(REWARDED, nullptr); // the network preloads its rewarded videos
}

void IronSourceHandler::RequestInterstitial(AdRequestPage) {
    if (!sdk_) {
        ads_->InterstitialFailed(ADS::IRONSOURCE);
        return;
    }
    if (sdk_->IsLoaded(INTERSTITIAL)) {
        ads_->InterstitialLoaded(ADS::IRONSOURCE);
        return;
    }
    Record("LoadInterstitial");
    // The answer arrives later on the SDK's thread, so the code called through `ads_` must cope
    // with that.
    sdk_->Load(INTERSTITIAL, [this](bool ready) {
        if (ready)
            ads_->InterstitialLoaded(ADS::IRONSOURCE); // ready event
        else
            ads_->InterstitialFailed(ADS::IRONSOURCE); // load-failed event
    });
}

bool IronSourceHandler::ShowInterstitialIfReady() {
    if (!sdk_ || !sdk_->IsLoaded(INTERSTITIAL)) return false;
    Record("ShowInterstitial");
    return sdk_->Show(INTERSTITIAL, nullptr);
}

void IronSourceHandler::RequestRewardedVideo() {
    Record("IsRewardedVideoAvailable");
    if (sdk_ && sdk_->IsLoaded(REWARDED)) {
        ads_->RewardedLoaded(ADS::IRONSOURCE);
        return;
    }
    // Starts a load for a later request. The failure is still reported straight away, so this
    // request does not wait for it.
    if (sdk_ && initialized_) sdk_->Load(REWARDED, nullptr);
    ads_->RewardedFailed(ADS::IRONSOURCE);
}

void IronSourceHandler::ShowRewardedVideo() {
    if (!sdk_) return;
    Record("ShowRewardedVideo");
    // Clears a reward left over from an earlier video before the new one starts.
    rewarded_ = false;
    sdk_->Show(REWARDED, [this](bool completed) {
        if (completed) rewarded_ = true; // the rewarded event, then the close
        // Reads and clears the flag in one atomic step, so one reward cannot pay twice. A
        // completed video finds true and pays; one closed early finds the false set before Show.
        if (rewarded_.exchange(false))
            ads_->OnRewardedVideoFinished();
        else
            ads_->OnRewardVideoMiddleClosed();
        sdk_->Load(REWARDED, nullptr);
    });
}

ENGINE_REGISTER_TYPE(IronSourceHandler, AdNetworkHandler) {
    type.field("Instance", &IronSourceHandler::Instance)
        .field("App_ID", &IronSourceHandler::App_ID);
}
