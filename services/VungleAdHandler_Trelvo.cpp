#include "services/VungleAdHandler_Trelvo.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "services/AdOrchestration.h"
#include "services/sdk/StandInAdNetwork.h"

using engine::Log;

void VungleAdHandler_Trelvo::Awake() {
    Instance = this;
}

void VungleAdHandler_Trelvo::Initialize() {
    // Repeated calls do nothing, and without an SDK the handler stays uninitialised.
    if (!sdk_ || initialized_) return;
    Record("Initialize");
    initialized_ = true; // the network's initialised event; the stand-in raises it at once
}

void VungleAdHandler_Trelvo::RequestInterstitial(AdRequestPage) {
    // An ad that is already loaded is reported without a new load, and the flag is set again in
    // case an earlier show cleared it.
    if (sdk_ && sdk_->IsLoaded(SkippableAdPlacementID)) {
        InterstialIsLoaded = true;
        ads_->InterstitialLoaded(ADS::VUNGLE);
        return;
    }
    if (!sdk_) {
        // Reported as a failure at once, so the requester is not left without an answer.
        ads_->InterstitialFailed(ADS::VUNGLE);
        return;
    }
    Record("LoadAd." + SkippableAdPlacementID);
    // The lambda holds its own copy, so the event names the placement that was requested even if
    // the field changes before the load ends.
    const std::string p = SkippableAdPlacementID;
    sdk_->Load(p, [this, p](bool filled) { onAdPlayableEvent(p, filled); });
}

void VungleAdHandler_Trelvo::onAdPlayableEvent(const std::string& placement, bool playable) {
    if (placement == SkippableAdPlacementID) {
        if (playable) {
            Log::Info("Vungle Request Loaded");
            InterstialIsLoaded = true;
            ads_->InterstitialLoaded(ADS::VUNGLE);
        } else {
            Log::Info("Vungle Request Failed");
            ads_->InterstitialFailed(ADS::VUNGLE);
        }
    } else if (placement == RewardedVideoPlacementID) {
        if (playable)
            ads_->RewardedLoaded(ADS::VUNGLE);
        else
            ads_->RewardedFailed(ADS::VUNGLE);
    }
}

bool VungleAdHandler_Trelvo::ShowInterstitialIfReady() {
    if (!InterstialIsLoaded || !sdk_) return false;
    // Cleared before the show, so one load allows one show even when Show() returns false.
    InterstialIsLoaded = false;
    Record("PlayAd." + SkippableAdPlacementID);
    // No callback is passed, as nothing is reported when an interstitial closes.
    return sdk_->Show(SkippableAdPlacementID, nullptr);
}

void VungleAdHandler_Trelvo::RequestRewardedVideo() {
    if (!sdk_) {
        ads_->RewardedFailed(ADS::VUNGLE);
        return;
    }
    if (sdk_->IsLoaded(RewardedVideoPlacementID)) {
        ads_->RewardedLoaded(ADS::VUNGLE);
        return;
    }
    Record("LoadAd." + RewardedVideoPlacementID);
    const std::string p = RewardedVideoPlacementID;
    sdk_->Load(p, [this, p](bool filled) { onAdPlayableEvent(p, filled); });
}

void VungleAdHandler_Trelvo::ShowRewardedVideo() {
    if (!sdk_) return;
    Record("PlayAd." + RewardedVideoPlacementID);
    const std::string p = RewardedVideoPlacementID;
    sdk_->Show(p, [this, p](bool completed) { onAdFinishedEvent(p, completed); });
}

void VungleAdHandler_Trelvo::onAdFinishedEvent(const std::string& placement, bool completedView) {
    // Only the rewarded placement has a result to report: a full view counts as finished, anything
    // else as closed midway.
    if (placement != RewardedVideoPlacementID) return;
    if (completedView)
        ads_->OnRewardedVideoFinished();
    else
        ads_->OnRewardVideoMiddleClosed();
}

ENGINE_REGISTER_TYPE(VungleAdHandler_Trelvo, AdNetworkHandler) {
    type.field("Instance", &VungleAdHandler_Trelvo::Instance)
        .field("appID", &VungleAdHandler_Trelvo::appID)
        .field("SkippableAdPlacementID", &VungleAdHandler_Trelvo::SkippableAdPlacementID)
        .field("RewardedVideoPlacementID", &VungleAdHandler_Trelvo::RewardedVideoPlacementID)
        .field("InterstialIsLoaded", &VungleAdHandler_Trelvo::InterstialIsLoaded);
}
