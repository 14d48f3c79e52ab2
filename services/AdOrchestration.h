#pragma once
// The advert state machine behind `PluginManager`: which network serves the next interstitial
// and the next rewarded video, failover to the next network when one fails, showing the
// loaded advert, and handing a watched rewarded video's reward to the main thread exactly once.
//
// Two lanes, one per advert kind, each with a state (`LoadedAd` / `LoadedRewardedAd`): a
// network code 1-6 = that network has an advert ready; NONE = nothing ready; LOADING = a
// request is under way; NEWREQUEST = a failover is about to ask the next network. The order of
// networks and how it advances (NORMAL, ROTATIONAL, BACKUP_ROTATIONAL) come from the base
// configuration document through AdPlan.
//
// Where this goes further than asking the networks in turn for as long as they fail:
// - One pass. A request (from the game, or a rotation step) asks at most as many entries as
//   the list holds; when each has failed, the state becomes NONE and the game's next request
//   starts a new pass. Adapters that fail synchronously inside the request are handled in a
//   loop, not by recursion, so no list can overflow the stack.
// - An entry that names no network (0 or 7-9, or a network without an adapter) counts as a
//   failed entry of the pass and is logged; it never restarts the list or leaves a request
//   stuck.
// - A request that stays LOADING longer than `requestTimeOut` seconds (real time, see Tick)
//   counts as a failure of that network.
// - Reports are checked against the request under way: a "loaded" or "failed" from a network
//   other than the one being asked (a late answer after a time-out) is logged and ignored, so
//   one failure never advances the list twice.
// - A rewarded video pays once: showing one arms a pending reward; the first "finished"
//   report takes it and queues the payout on the main thread; a second report, or one after
//   the video was closed early, finds nothing pending and pays nothing (logged).
//
// Threads: every operation may be called from any thread (adapters report from their SDKs'
// threads). State changes happen under one recursive lock, which is held while an adapter is
// asked to request or show; adapters must not block waiting for another thread that reports.
// The payout and the toasts go through AdHost.
#include "services/AdCodes.h"

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class AdNetworkAdapter;

/// The parts of the base configuration document that steer the adverts.
struct AdPlan {
    ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::NORMAL;
    ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
    int BackupRotationalInterstitialAdsCount = 0;
    int BackupRotationalRewardedAdsCount = 0;
    std::vector<ADS> InterstitialAds;
    std::vector<ADS> RewardVideoAds;
    /// Minimum seconds between AdMob interstitial loads.
    float AdToAdDelay = 0;
    float LevelCompletedDelay = 0;
    float LevelFailedDelay = 0;
    /// Level-failed interstitials on every other failure only.
    bool isalterAds = false;
    /// Banner and small banner adverts allowed.
    bool isBannerAdAvailable = false;
    bool isMiniBannerAdAvailable = false;
};

/// What the orchestration needs from the layer around it.
class AdHost {
  public:
    virtual ~AdHost() = default;
    /// A short native toast (called on the thread that asked to show a rewarded video).
    virtual void Toast(const std::string& text) = 0;
    /// Queues `fn` to run on the main thread (may be called from any thread).
    virtual void RunOnMainThread(std::function<void()> fn) = 0;
    /// No rewarded video was ready when the game asked for one.
    virtual void NoRewardedVideoAdsFound() = 0;
    /// A rewarded video for `placement` was watched to the end; runs on the main thread, once
    /// per watched video.
    virtual void RewardedVideoFinished(RewardType_Trelvo placement) = 0;
    /// A rewarded video was closed before its end (any thread).
    virtual void RewardVideoMiddleClosed() = 0;
};

class AdOrchestration {
  public:
    /// `host` must outlive the orchestration.
    explicit AdOrchestration(AdHost& host);

    // ---- set-up -----------------------------------------------------------------------------
    /// Adopts the document's lists and delays; `lastShown` starts at AdToAdDelay so that the
    /// first AdMob request passes.
    void Configure(const AdPlan& plan);
    /// Adopts changed lists and delays without restarting the ad-to-ad delay.
    void UpdatePlan(const AdPlan& plan);
    bool configured() const;
    AdPlan plan() const;
    /// `adapter` serves its network's code; null removes it. Not owned; must outlive its use.
    void SetAdapter(AdNetworkAdapter* adapter, ADS network);
    AdNetworkAdapter* adapter(ADS network) const;
    void setInternetAvailable(bool on);
    bool isInternetAvailable() const;
    /// Seconds a request may stay LOADING before it counts as failed (default 20).
    float requestTimeOut = 20.0f;

    // ---- the game's requests ----------------------------------------------------------------
    /// Starts loading the next interstitial: from entry 0, or the rotation step.
    void RequestInterstitial();
    /// Starts loading an interstitial from entry `index` (ignored while one is loading or ready).
    void RequestInterstitial(int index);
    /// Shows the ready interstitial, if any. True when an advert was shown.
    bool ShowInterstialAd();
    /// Starts loading the next rewarded video (nothing while offline).
    void RequestRewardedVideoAd();
    void RequestRewardedVideoAd(int index);
    /// Shows the ready rewarded video for `placement`, or toasts why not.
    void ShowRewardedVideoAd(RewardType_Trelvo placement);
    /// Decides a level-failed moment: true when its interstitial is due (every failure, or
    /// the first, third, ... with isalterAds); counts the failure.
    bool LevelFailedMoment();

    // ---- adapters' reports (any thread) -------------------------------------------------------
    void InterstitialLoaded(ADS network);
    /// The failover step: `network` could not load (or was asked inside its delay).
    void InterstitialFailed(ADS network);
    void RewardedLoaded(ADS network);
    void RewardedFailed(ADS network);
    void OnRewardedVideoFinished();
    void OnRewardVideoMiddleClosed();
    /// The AdMob interstitial finished loading: the ad-to-ad delay starts again.
    void ResetAdToAdDelay();
    /// True when an AdMob game-page request may be served (`lastShown` > AdToAdDelay).
    bool AdToAdDelayPassed() const;

    // ---- per frame (main thread) ----------------------------------------------------------------
    /// `frameSeconds` grows `lastShown`; `now` (real seconds) drives the request time-out.
    void Tick(float frameSeconds, double now);

    // ---- state, under the documented names (read by PluginManager's registration)
    // ----------------
    ADS LoadedAd() const;
    ADS LoadedRewardedAd() const;
    int RequestInterstitialIndex() const;
    int RewardedVideoAdIndex() const;
    int BackupRotationalInterstitialAdsCountInGame() const;
    int BackupRotationalRewardedAdsCountInGame() const;
    int RewardedVideoAdsCount() const;
    RewardType_Trelvo RewardPlacement() const;
    float lastShown() const;
    void setLastShown(float s);
    /// True while a shown rewarded video may still pay.
    bool rewardPending() const;

    /// Rotation positions and the level-failed count live for the whole run (statics).
    static inline int RotationInterstitialAdsPreference = -1;
    static inline int RotationRewardedAdsPreference = -1;
    static inline int LevelFailCount = 0;
    /// Back to the start-of-run values (tests; a new run).
    static void ResetRunState();

  private:
    struct Lane {
        bool rewarded = false;
        ADS state = ADS::NONE;
        int index = 0;
        int backupInGame = 0;
        int* rotation = nullptr;
        int asked = 0;          // entries asked in the current pass
        double askedAt = 0;     // real time the current network was asked
        bool inRequest = false; // an adapter's request call is on the stack
        bool syncFailed = false;
    };
    const std::vector<ADS>& List(const Lane& l) const;
    ADSHOWINGTYPE ShowingType(const Lane& l) const;
    int BackupCount(const Lane& l) const;
    const char* Kind(const Lane& l) const;
    ADS CurrentEntry(const Lane& l) const;
    void Request(Lane& l);
    void Request(Lane& l, int index);
    void Ask(Lane& l, int index);
    bool NextAfterFailure(Lane& l, int& next);
    void Loaded(Lane& l, ADS network);
    void Failed(Lane& l, ADS network, const char* why);

    AdHost& host_;
    mutable std::recursive_mutex mu_;
    AdPlan plan_;
    bool configured_ = false;
    bool internet_ = false;
    std::array<AdNetworkAdapter*, 7> adapters_{};
    Lane inter_;
    Lane reward_;
    int rewardedVideoAdsCount_ = 0;
    RewardType_Trelvo placement_ = RewardType_Trelvo::Revive;
    std::optional<RewardType_Trelvo> pending_;
    float lastShown_ = 0;
    double now_ = 0;
};
