#pragma once
// The game-side receiver of the services layer's events: pays watched rewarded videos into
// the game's screens and store on the main thread, and holds the hooks the game fills.
//
// A reward reaches its screen through the screen's static `_inst`:
// - `cash` (the garage's and the coin store's free-coins videos): the open garage adds the
//   500 coins and shows the new balance (TrainSelection.WatchVideReward); with no garage open
//   (the coin store of the main menu) the 500 coins go straight to the stored balance. Either
//   way the player gets them once, and the toast "Reward added" says so.
// - `DoubleReward` (the level-complete screen's double coins): the open level-complete screen
//   pays its reward again (LevelComplete.DoubleRewardadd). When that screen has gone, the
//   amount went with it: nothing is paid, and the toast and the log say so instead of
//   claiming a reward.
// - `Revive`, `Hammer`: nothing to pay in this game, no toast.
#include "engine/core/Component.h"
#include "services/AdCodes.h"

#include <functional>
#include <string>

class BridgeManager_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<BridgeManager_Trelvo> Instance;
    /// Coins a watched `cash` video pays.
    static constexpr int kCashVideoCoins = 500;
    /// Toast shown when a double-coins video ends after its screen has gone.
    static constexpr const char* kRewardLostToast = "Reward not added: the level result closed";

    /// How a watched video's reward was settled.
    enum class Payout { OnScreen, ToBalance, ScreenGone, NothingToPay };

    void Awake() override;

    /// Settles the reward of a video watched to the end (main thread): logs
    /// "On Rewarded Video Finished:::" + the placement's name, pays, toasts through `toast`.
    static Payout
    MainThreadOnRewardedFinished(RewardType_Trelvo placement,
                                 const std::function<void(const std::string&)>& toast);

    /// A native share was handed to its app: with the garage open, train 2's share offer is
    /// fulfilled (TrainStatus2 = 1), which the garage shows at once.
    static void OnNativeShareDone();

    // Hooks the game may fill; empty here but for the share (train 2's offer).
    void OnNoRewardedVideoAdsFound() {}
    void OnFacebookShare(int signIn);
    /// The games-service sign-in ended (true: signed in) or the player signed out (false).
    static void OnSignInEvent(bool signedIn) {}
};
