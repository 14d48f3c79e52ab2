#pragma once
// The services hub on the plug-in object "PluginManager" (first scene; survives every scene
// load). It runs the start-up: the reachability check, the server time, the two configuration
// documents, the version check, the start-up menu advert's preparation and the hand-over to
// "BaseScene" (or straight to `NextScene` offline). The front end calls it by method name
// (frontend/PluginHub), so calls are skipped when no hub exists.
//
// Sections marked ADVERTS are where the advert orchestration (state integers, requests,
// failover, rewards) and the other hub entries (prompts, sharing, sign-in, cross-promotion)
// join; see docs/services.md.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/AdCodes.h"
#include "services/SocialTypes.h"

#include <string>

class AdOrchestration;

class PluginManager : public engine::Behaviour {
  public:
    static engine::Ref<PluginManager> Instance;

    // ---- settings (set in the scene) ----
    /// Scene loaded after the menu advert (or at once offline).
    std::string NextScene = "Menu";
    bool isPotraitGame = false;
    /// Addresses of the two configuration documents (a server root replaces them, see
    /// ServerAddress).
    std::string CommonDataURL;
    std::string BaseDataURL;
    /// The installed app's version string, compared with the base document's `version`.
    std::string appVersion = "1.0";

    // ---- run-time state ----
    /// Result of the start-up reachability check; false for the whole run when offline.
    static bool isInternetAvailable;
    /// Server time when it was fetched, seconds since 1970 of the time service's clock.
    double currentDateTime = 0;
    /// Game real time when `currentDateTime` was set.
    float currentDateTimeAt = 0;
    /// True once the time fetch has finished (served or from the device clock).
    bool isTimeFetched = false;
    /// The start-up has handed over to "BaseScene" or `NextScene`.
    bool startupDone = false;

    // ==== ADVERTS: the advert state machine and the prompts' settings ====
    /// The advert state machine of the run. Its state reads under the documented names
    /// (LoadedAd, LoadedRewardedAd, RequestInterstitialIndex, RewardedVideoAdIndex, ...), see
    /// services/PluginManagerAdverts.cpp; other threads report to it directly.
    static AdOrchestration& Ads();
    /// Web root of the store's public app pages, for the link a common share hands over.
    std::string storeWebAddress = "https://play.google.com";
    // ==== end ADVERTS ====

    void Awake() override;
    /// Starts the reachability check (once; every handler on the object is awake by then).
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    /// Current server-based time: `currentDateTime` plus the real seconds since it was set.
    double CurrentDateTime() const;
    /// Reads the time service's text "D-M-YYYY#h:m:s" as seconds since 1970; false (and `out`
    /// untouched) for a malformed text or a date or time out of range.
    static bool StringToDateTime(const std::string& text, double& out);

    // ---- start-up ----
    void OnInternetChecked(bool reachable);
    void RequestingServerData();
    engine::Routine HitServer();
    void OnServerDataLoaded();
    void CheckGameUpdatedVersion();
    void ShowUpdateVersionDailog();
    void OnUpdateVersionCancel();
    void ContinueToGame();
    void OnTrelvoAdLoaded();
    void OnAdmobInitialized();
    void LoadNextScene();
    /// Writes the two sample documents' JSON text to the log (server set-up aid).
    void CreateDefaultServerJSON();

    /// This app's store page.
    void RateUS();

    // ---- games service ----
    void ShowLeaderboard();
    void ShowAcheivments();
    void UnlockAchievment(std::string id);
    void PushScoreToLeaderboard(std::string id, int score);
    /// Signed in: signs out; otherwise signs in.
    void GoogleSignIn();
    void GoogleSignInOnStart();
    void OnSignIn(bool success);
    void OnSignOut(bool success);

    // ==== ADVERTS: adverts (PluginManagerAdverts.cpp), prompts, sharing, sign-in and the exit
    // page's answers (PluginManagerPrompts.cpp) ====
    void RequestInterstitial();
    void ShowInterstialAd();
    void ShowLevelCompletedInterstitialAd();
    void ShowLevelFailedInterstitialAd();
    void ShowPauseToHomeInterstitalAd();
    void RequestRewardedVideoAd();
    void ShowRewardedVideoAd(RewardType_Trelvo placement);
    void OnRewardedVideoFinished();
    void OnRewardVideoMiddleClosed();
    void ShowToast(std::string msg);
    void ShowLoading();
    void DismissLoading();
    void OnNoAdsFound();
    /// Analytics: `page` is a Page code; `levelNo` 0 sends the event without a level.
    void SetReachedPage(int page, int levelNo);
    void SetReachedPageName(std::string page, int levelNo);
    /// The rate prompt after a level the base document lists (until the player has rated).
    void ShowRatePopUp(int levelNumber);
    void ShowRatePopUp();
    void ShowSharePopUp(int levelNumber);
    void ShowSharePopUp();
    /// `target` is a NativeShare code: FACEBOOK 0, TWITTER 1, WHATSAPP 2, INSTAGRAM 3, COMMON 4.
    void NativeShare(int target);
    /// The promotion-code dialog; empty texts use "Enter PromoCode", "Apply", "Cancel".
    void ShowPromoPage(std::string msg, std::string yesButtonName, std::string noButtonName);
    void OnPromoCodeSuccess(int gift);
    void MoreGames();
    /// Opens a store link or web page through the native bridge.
    void OpenURL(std::string url);
    void FacebookLogin(SignIn why);
    /// Makes and connects the six network adapters, the payout receiver and the exit page on
    /// the plug-in object (once), and adopts the base document's advert plan.
    void EnsureAdverts();
    /// Follows the base document's advert plan and the network state (every game request).
    void RefreshAdPlan();
    /// Per frame: the ad-to-ad clock, request time-outs, the stand-in networks' answers.
    void AdvertsTick();
    /// Starts the own menu advert's preparation (start-up, MenuAds[0] = TRELVO).
    void StartTrelvoAd();
    /// The networks besides the menu advert's (start-up, OnDataLoaded).
    void InitializeAdNetworks();
    /// The AdMob adapter with its menu-page interstitial (start-up, MenuAds[0] = ADMOB).
    void InitializeMenuAdmob();
    /// The network-1 adapter (the menu advert scene hands over to the game).
    void InitializeEngineAds();
    /// An answer of a native dialog of any kind but the update prompt (which the start-up
    /// handles itself).
    void OnNativeDialogAnswer(int kind, const std::string& answer);
    /// The text typed into the promotion-code dialog.
    void OnPromoCode(const std::string& code);
    /// An answer of the exit web page.
    void OnWebViewAnswer(const std::string& action);
    /// The advert networks beside the menu advert's, once the start-up goes on
    /// (`OnDataLoaded`); called from LoadNextScene when the device has any network.
    void OnDataLoaded();
    // ==== end ADVERTS ====

  private:
    bool advertsReady_ = false;
    bool internetCheckStarted_ = false;
    bool versionDialogWaiting_ = false;
};
