/*
 * Loads an advert when one is requested, unless one is already held, and reports the outcome to
 * ads_ from the SDK's callback. Interstitials are tracked by interLoaded_ in addition to the
 * network's own state, while rewarded videos rely on IsLoaded alone. Initialize only records the
 * start and loads nothing.
 */
#include "services/FacebookAdsHandler.h"

#include "engine/core/TypeRegistry.h"
#include "services/AdOrchestration.h"
#include "services/sdk/StandInAdNetwork.h"

void FacebookAdsHandler::Awake() {
    Instance = this;
}

void FacebookAdsHandler::Initialize() {
    if (!sdk_ || initialized_) return;
    Record("Initialize");
    initialized_ = true;
}

void FacebookAdsHandler::RequestInterstitial(AdRequestPage) {
    // Both must hold: the flag says that a load asked for here succeeded and was not yet shown,
    // IsLoaded that the network still has it.
    if (interLoaded_ && sdk_ && sdk_->IsLoaded(interstitial_placement_id)) {
        ads_->InterstitialLoaded(ADS::FACEBOOK);
        return;
    }
    if (!sdk_) {
        ads_->InterstitialFailed(ADS::FACEBOOK);
        return;
    }
    Record("LoadInterstitial");
    sdk_->Load(interstitial_placement_id, [this](bool loaded) {
        if (loaded) {
            // Set before the report, so that a show started in answer to it finds the flag up.
            interLoaded_ = true;
            ads_->InterstitialLoaded(ADS::FACEBOOK);
        } else {
            ads_->InterstitialFailed(ADS::FACEBOOK); // the error callback
        }
    });
}

bool FacebookAdsHandler::ShowInterstitialIfReady() {
    if (!interLoaded_ || !sdk_) return false;
    // Cleared before the show, so one load serves one attempt. Even if Show returns false, a new
    // request must load again before the next attempt.
    interLoaded_ = false;
    Record("ShowInterstitial");
    return sdk_->Show(interstitial_placement_id, nullptr);
}

void FacebookAdsHandler::RequestRewardedVideo() {
    if (!sdk_) {
        ads_->RewardedFailed(ADS::FACEBOOK);
        return;
    }
    if (sdk_->IsLoaded(rewarded_placement_id)) {
        ads_->RewardedLoaded(ADS::FACEBOOK);
        return;
    }
    Record("LoadRewardedVideo");
    sdk_->Load(rewarded_placement_id, [this](bool loaded) {
        if (loaded)
            ads_->RewardedLoaded(ADS::FACEBOOK);
        else
            ads_->RewardedFailed(ADS::FACEBOOK);
    });
}

void FacebookAdsHandler::ShowRewardedVideo() {
    if (!sdk_) return;
    Record("ShowRewardedVideo");
    StandInAdNetwork* net = sdk_;
    // The result is not reported here but posted with the network's latency; completed is copied
    // along to choose between reward and early close.
    sdk_->Show(rewarded_placement_id, [this, net](bool completed) {
        // The reward follows the network's server-side validation of the view.
        net->Post(net->latency(), [this, completed] {
            if (completed)
                ads_->OnRewardedVideoFinished();
            else
                ads_->OnRewardVideoMiddleClosed();
        });
    });
}

ENGINE_REGISTER_TYPE(FacebookAdsHandler, AdNetworkHandler) {
    type.field("Instance", &FacebookAdsHandler::Instance)
        .field("interstitial_placement_id", &FacebookAdsHandler::interstitial_placement_id)
        .field("rewarded_placement_id", &FacebookAdsHandler::rewarded_placement_id);
}
