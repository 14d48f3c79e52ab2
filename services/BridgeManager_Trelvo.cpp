/*
 * Settles finished rewarded videos and fulfilled shares. A reward is first offered to the open
 * screen through SceneLinks, and the answer decides whether the stored balance is paid instead, or
 * nothing at all. The Payout result tells the caller which way it went.
 */
#include "services/BridgeManager_Trelvo.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "levelrun/SceneLinks.h"

using engine::Log;
using engine::Prefs;

void BridgeManager_Trelvo::Awake() {
    Instance = this;
}

BridgeManager_Trelvo::Payout BridgeManager_Trelvo::MainThreadOnRewardedFinished(
    RewardType_Trelvo placement, const std::function<void(const std::string&)>& toast) {
    Log::Info(std::string("On Rewarded Video Finished:::") + RewardTypeName(placement));
    // The caller may pass an empty function, and calling one would throw.
    auto say = [&](const std::string& t) {
        if (toast) toast(t);
    };
    switch (placement) {
    case RewardType_Trelvo::cash:
        // True means the garage has taken over the payment, so returning here keeps the coins from
        // being paid twice.
        if (SceneLinks::CallSingleton("TrainSelection", "_inst", "WatchVideReward")) {
            say("Reward added");
            return Payout::OnScreen;
        }
        // With no garage to add the coins, a stored balance of 1200 becomes 1700.
        Prefs::SetInt("TotalMoney", Prefs::GetInt("TotalMoney") + kCashVideoCoins);
        Log::Info("Free coins video paid " + std::to_string(kCashVideoCoins) +
                  " coins into the balance (no garage open)");
        say("Reward added");
        return Payout::ToBalance;
    case RewardType_Trelvo::DoubleReward:
        if (SceneLinks::CallSingleton("LevelComplete", "_inst", "DoubleRewardadd")) {
            say("Reward added");
            return Payout::OnScreen;
        }
        Log::Warning("Double coins video finished after the level-complete screen closed: "
                     "its reward is not paid");
        say(kRewardLostToast);
        return Payout::ScreenGone;
    case RewardType_Trelvo::Revive:
    case RewardType_Trelvo::Hammer:
        break;
    }
    return Payout::NothingToPay;
}

void BridgeManager_Trelvo::OnNativeShareDone() {
    if (!SceneLinks::Singleton("TrainSelection", "_inst")) return;
    // A repeated share stops here, so the unlock is written and logged once.
    if (Prefs::GetInt("TrainStatus2") == 1) return;
    Prefs::SetInt("TrainStatus2", 1);
    Log::Info("Train 2 unlocked by a share");
}

// The argument has no influence: each call counts as a completed share.
void BridgeManager_Trelvo::OnFacebookShare(int) {
    OnNativeShareDone();
}

ENGINE_REGISTER_TYPE(BridgeManager_Trelvo, engine::Behaviour) {
    type.field("Instance", &BridgeManager_Trelvo::Instance)
        .method("OnNoRewardedVideoAdsFound", &BridgeManager_Trelvo::OnNoRewardedVideoAdsFound)
        .method("OnFacebookShare", &BridgeManager_Trelvo::OnFacebookShare)
        .method("OnSignInEvent", &BridgeManager_Trelvo::OnSignInEvent);
}
