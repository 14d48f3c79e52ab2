/*
 * Answers interstitial and rewarded requests from what the network already holds, and keeps both
 * placements filled. Initialize starts the first loads, and each request checks IsLoaded and
 * reports to ads_ within the same call. The result callbacks of both shows load the same placement
 * again, so the next request can find it ready.
 */
#include "services/EngineAdsHandler_Trelvo.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "services/AdOrchestration.h"
#include "services/sdk/StandInAdNetwork.h"

using engine::Log;

void EngineAdsHandler_Trelvo::Awake() {
    Instance = this;
}

void EngineAdsHandler_Trelvo::Initialize() {
    // Without an SDK initialized_ stays false, and the failure paths of the requests then start no
    // load.
    if (!sdk_ || initialized_) return;
    Record("Initialize");
    initialized_ = true;
    Preload(SKIPPABLE_VIDEO);
    Preload(REWARDED_VIDEO);
}

// Does nothing for a placement that is already loaded. The load has no callback; its result is
// seen only when a later IsLoaded asks.
void EngineAdsHandler_Trelvo::Preload(const char* placement) {
    if (!sdk_ || sdk_->IsLoaded(placement)) return;
    sdk_->Load(placement, nullptr);
}

void EngineAdsHandler_Trelvo::RequestInterstitial(AdRequestPage) {
    Record("IsReady." + std::string(SKIPPABLE_VIDEO));
    if (sdk_ && sdk_->IsLoaded(SKIPPABLE_VIDEO)) {
        Log::Info("EngineAds Request Loaded");
        ads_->InterstitialLoaded(ADS::ENGINEADS);
        return;
    }
    Log::Info("EngineAds Request Failed");
    if (initialized_) Preload(SKIPPABLE_VIDEO);
    ads_->InterstitialFailed(ADS::ENGINEADS);
}

bool EngineAdsHandler_Trelvo::ShowInterstitialIfReady() {
    if (!sdk_ || !sdk_->IsLoaded(SKIPPABLE_VIDEO)) return false;
    Record("Show." + std::string(SKIPPABLE_VIDEO));
    // The callback ignores whether the video was watched to its end, since an interstitial pays
    // nothing; it only refills the placement.
    return sdk_->Show(SKIPPABLE_VIDEO, [this](bool) { Preload(SKIPPABLE_VIDEO); });
}

void EngineAdsHandler_Trelvo::RequestRewardedVideo() {
    Record("IsReady." + std::string(REWARDED_VIDEO));
    if (sdk_ && sdk_->IsLoaded(REWARDED_VIDEO)) {
        ads_->RewardedLoaded(ADS::ENGINEADS);
        return;
    }
    if (initialized_) Preload(REWARDED_VIDEO);
    ads_->RewardedFailed(ADS::ENGINEADS);
}

void EngineAdsHandler_Trelvo::ShowRewardedVideo() {
    if (!sdk_) return;
    Record("Show." + std::string(REWARDED_VIDEO));
    // Show result: finished pays, skipped is an early close; a failed show reports nothing.
    sdk_->Show(REWARDED_VIDEO, [this](bool completed) {
        if (completed)
            ads_->OnRewardedVideoFinished();
        else
            ads_->OnRewardVideoMiddleClosed();
        // Reload after either outcome, so a skipped video also leaves the next one on its way.
        Preload(REWARDED_VIDEO);
    });
}

ENGINE_REGISTER_TYPE(EngineAdsHandler_Trelvo, AdNetworkHandler) {
    type.field("Instance", &EngineAdsHandler_Trelvo::Instance)
        .field("AdID", &EngineAdsHandler_Trelvo::AdID)
        .field("testMode", &EngineAdsHandler_Trelvo::testMode);
}
