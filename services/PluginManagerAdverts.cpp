// PluginManager's advert entries: the game's requests and shows, the timed moments of the
// result screens, the adapters' reports, and the per-frame work (the ad-to-ad clock, request
// time-outs, the stand-in networks' due answers). The state machine itself is AdOrchestration.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "services/AdOrchestration.h"
#include "services/AdmobHandler_Trelvo.h"
#include "services/AnalyticsHandler_Trelvo.h"
#include "services/AnalyticsTrackers.h"
#include "services/AppLovinAdsHandler.h"
#include "services/BridgeManager_Trelvo.h"
#include "services/EngineAdsHandler_Trelvo.h"
#include "services/ExitWebPage.h"
#include "services/FacebookAdsHandler.h"
#include "services/FacebookHandler_Trelvo.h"
#include "services/IronSourceHandler.h"
#include "services/LoginHandler.h"
#include "services/MainThread.h"
#include "services/MenuAdHandler_Trelvo.h"
#include "services/PluginManager.h"
#include "services/ScenePrompts.h"
#include "services/ServerDataHandler.h"
#include "services/StandInAdPanel.h"
#include "services/TrackInstallsHandler.h"
#include "services/TrelvoAdHandler_Trelvo.h"
#include "services/TrelvoLibHandler_Trelvo.h"
#include "services/TwitterHandler.h"
#include "services/VungleAdHandler_Trelvo.h"
#include "services/sdk/StandInAdNetwork.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

using namespace engine;

namespace {

/// The layer around the orchestration: toasts and the loading indicator through the native
/// bridge, the main-thread dispatcher, and the payout through BridgeManager_Trelvo.
class HubAdHost : public AdHost {
  public:
    // Falls back to the log when no native bridge is live, so a message still leaves a trace on a
    // run without the native side.
    void Toast(const std::string& text) override {
        if (TrelvoLibHandler_Trelvo* b = TrelvoLibHandler_Trelvo::Instance.live())
            b->ShowToast(text);
        else
            Log::Info("Toast: " + text);
    }
    /// A queue of its own, drained every frame by AdvertsTick: the dispatcher runs every 0.01 s
    /// of game time, which never passes at time scale 0, and the payout of a video watched in a
    /// paused game is what sets the time going again.
    void RunOnMainThread(std::function<void()> fn) override {
        // Callers may be on a network's worker thread, so the lock covers the push. The function
        // runs later, in the Drain call of AdvertsTick.
        std::lock_guard l(mu_);
        queue_.push_back(std::move(fn));
    }
    // Swaps the queue into a local list under the lock and runs the functions after releasing it.
    // Running them under the lock would deadlock as soon as one called RunOnMainThread, because
    // the mutex is not recursive. A function queued while the list runs lands in the fresh queue
    // and waits for the next Drain, so a callback that queues itself again cannot hold up the
    // frame.
    void Drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard l(mu_);
            now.swap(queue_);
        }
        for (auto& fn : now)
            fn();
    }
    void NoRewardedVideoAdsFound() override {
        if (BridgeManager_Trelvo* b = BridgeManager_Trelvo::Instance.live())
            b->OnNoRewardedVideoAdsFound();
    }
    // Restores the time scale only when it is exactly 0, so a slowed or sped-up game keeps its own
    // rate. The next video is requested before the payout. The payout gets this host's Toast as
    // its way of telling the player, and the captured pointer stays usable because the host is a
    // function-local static.
    void RewardedVideoFinished(RewardType_Trelvo placement) override {
        if (Time::timeScale() == 0) Time::setTimeScale(1);
        PluginManager::Ads().RequestRewardedVideoAd();
        BridgeManager_Trelvo::MainThreadOnRewardedFinished(
            placement, [this](const std::string& t) { Toast(t); });
    }
    // A video closed early pays nothing here; it only asks for the next one, so a later offer has
    // something to load.
    void RewardVideoMiddleClosed() override { PluginManager::Ads().RequestRewardedVideoAd(); }

  private:
    // Guards queue_, which worker threads fill and the main thread empties.
    std::mutex mu_;
    std::vector<std::function<void()>> queue_;
};

// Built on first use. Ads() passes it to the orchestration's constructor, so the host is complete
// first and, as statics are destroyed in reverse order, outlives the orchestration that refers to
// it.
HubAdHost& Host() {
    static HubAdHost h;
    return h;
}

/// The stand-in network behind each code, answering on the thread its real SDK uses.
StandInAdNetwork& Network(ADS code) {
    // Indexed directly by the ADS code, so slot 0 stays empty while codes 1 to 6 are used. A code
    // above 6 would run past the array; a new network needs a larger array and a wider loop in
    // AdvertsTick.
    static std::array<std::unique_ptr<StandInAdNetwork>, 7> nets;
    static std::mutex mu;
    // The lock covers the lookup and first creation only. The reference returned stays valid
    // afterwards because an entry is never reset or replaced once made.
    std::lock_guard l(mu);
    auto& n = nets[static_cast<int>(code)];
    if (!n) {
        // AdMob, ironSource and Facebook answer on a worker thread, the other codes on the main
        // thread. Handlers for these three must therefore pass engine work to the main thread, as
        // EnsureAdverts does for the AdMob callbacks.
        const bool worker = code == ADS::ADMOB || code == ADS::IRONSOURCE || code == ADS::FACEBOOK;
        n = std::make_unique<StandInAdNetwork>(AdsName(code),
                                               worker ? StandInAdNetwork::CallbackThread::Worker
                                                      : StandInAdNetwork::CallbackThread::Main);
    }
    return *n;
}

// Returns the component already on the object, or adds one. A handler placed in the scene thus
// keeps its scene settings and is not doubled.
template <class H> H* Need(GameObject* go) {
    H* h = go->GetComponent<H>();
    return h ? h : go->AddComponent<H>();
}

// Finds or adds the adapter, then links it both ways: the adapter learns the orchestration and its
// network, and the orchestration learns which adapter serves the code. Attach comes first, so the
// adapter has both links before the orchestration can reach it.
template <class H> H* AdapterOn(GameObject* go, ADS code) {
    H* h = go->GetComponent<H>();
    if (!h) h = go->AddComponent<H>();
    h->Attach(&PluginManager::Ads(), &Network(code));
    PluginManager::Ads().SetAdapter(h, code);
    return h;
}

// Copies the advert part of the base document into a value of its own, so the plan does not depend
// on the document staying alive.
AdPlan PlanOf(const BaseData& d) {
    AdPlan p;
    p.InterstitialAdsShowingType = d.InterstitialAdsShowingType;
    p.RewardedAdsShowingType = d.RewardedAdsShowingType;
    p.BackupRotationalInterstitialAdsCount = d.BackupRotationalInterstitialAdsCount;
    p.BackupRotationalRewardedAdsCount = d.BackupRotationalRewardedAdsCount;
    p.InterstitialAds = d.InterstitialAds;
    p.RewardVideoAds = d.RewardVideoAds;
    // The delays are an optional block. Without it the three values keep the defaults of AdPlan.
    if (d.AdsDelay) {
        p.AdToAdDelay = d.AdsDelay->AdToAdDelay;
        p.LevelCompletedDelay = d.AdsDelay->LevelCompletedDelay;
        p.LevelFailedDelay = d.AdsDelay->LevelFailedDelay;
    }
    p.isalterAds = d.isalterAds;
    p.isBannerAdAvailable = d.isBannerAdAvailable;
    p.isMiniBannerAdAvailable = d.isMiniBannerAdAvailable;
    return p;
}

} // namespace

// Made on first use and shared by the whole run, so adverts state does not depend on a particular
// hub object. Adapters on other threads can call this too, as the initialisation of a local static
// is thread-safe.
AdOrchestration& PluginManager::Ads() {
    static AdOrchestration ads(Host());
    return ads;
}

void PluginManager::EnsureAdverts() {
    if (advertsReady_) return;
    // Set before the work begins, so a call that comes back here while components are being added
    // returns at once instead of building everything twice.
    advertsReady_ = true;
    GameObject* go = gameObject();
    // The handlers the start-up scene should carry; made here when it does not.
    Need<BridgeManager_Trelvo>(go);
    Need<StandInAdPanel>(go);
    Need<ExitWebPage>(go);
    Need<TrelvoAdHandler_Trelvo>(go);
    Need<AnalyticsHandler_Trelvo>(go);
    Need<CrashlyticsHandler_Trelvo>(go);
    Need<EngineAnalyticsHandler_Trelvo>(go);
    Need<GameAnalytics_Handler_Trelvo>(go);
    Need<FacebookHandler_Trelvo>(go);
    Need<TwitterHandler>(go);
    Need<LoginHandler>(go);
    Need<TrackInstallsHandler>(go);
    ScenePrompts::Install();
    // Placement ids set in the scene win; the fixed names are filled in only where a field is
    // empty. The same holds for the Vungle, Facebook and AppLovin ids below.
    auto* admob = AdapterOn<AdmobHandler_Trelvo>(go, ADS::ADMOB);
    if (admob->InterstitialAdID.empty()) admob->InterstitialAdID = "interstitial";
    if (admob->rewardedVideoAdID.empty()) admob->rewardedVideoAdID = "rewarded";
    // The callback holds a Ref instead of a raw pointer and asks live() when it runs, since the
    // hub may be gone by the time the network answers.
    Ref<PluginManager> self(this);
    admob->onInitialized = [self] {
        MainThread::Call([self] {
            if (PluginManager* pm = self.live()) pm->OnAdmobInitialized();
        });
    };
    // Leads from the closed menu advert to the game scene. Scene loading belongs on the main
    // thread, and the menu handler is looked up only there because its scene may have ended in the
    // meantime.
    admob->onMenuAdClosed = [] {
        MainThread::Call([] {
            if (MenuAdHandler_Trelvo* m = MenuAdHandler_Trelvo::Instance.live()) m->LoadGameScene();
        });
    };
    AdapterOn<EngineAdsHandler_Trelvo>(go, ADS::ENGINEADS);
    auto* vungle = AdapterOn<VungleAdHandler_Trelvo>(go, ADS::VUNGLE);
    if (vungle->SkippableAdPlacementID.empty()) vungle->SkippableAdPlacementID = "SKIPPABLE";
    if (vungle->RewardedVideoPlacementID.empty()) vungle->RewardedVideoPlacementID = "REWARDED";
    AdapterOn<IronSourceHandler>(go, ADS::IRONSOURCE);
    auto* fb = AdapterOn<FacebookAdsHandler>(go, ADS::FACEBOOK);
    if (fb->interstitial_placement_id.empty()) fb->interstitial_placement_id = "fb_interstitial";
    if (fb->rewarded_placement_id.empty()) fb->rewarded_placement_id = "fb_rewarded";
    auto* al = AdapterOn<AppLovinAdsHandler>(go, ADS::APPLOVIN);
    if (al->InterstitialZoneID.empty()) al->InterstitialZoneID = "inter_zone";
    if (al->RewardedZoneID.empty()) al->RewardedZoneID = "rewarded_zone";
    Ads().setInternetAvailable(isInternetAvailable);
    // The document may not have arrived yet. Then the orchestration starts without a plan from it,
    // and RefreshAdPlan supplies one at a later request.
    if (ServerDataHandler* data = ServerDataHandler::Instance.live())
        if (data->BaseData) Ads().Configure(PlanOf(*data->BaseData));
}

// Each request and show entry below calls this first, so the orchestration decides with the
// current plan and network flag, and a game request made before start-up reached the adverts still
// finds its adapters.
void PluginManager::RefreshAdPlan() {
    EnsureAdverts();
    Ads().setInternetAvailable(isInternetAvailable);
    // The document may have changed since (a script's set-up): follow it at every request.
    if (ServerDataHandler* data = ServerDataHandler::Instance.live())
        if (data->BaseData) Ads().UpdatePlan(PlanOf(*data->BaseData));
}

void PluginManager::AdvertsTick() {
    // Uses real time for time-outs and network answers, so they keep running while the game is
    // paused at time scale 0. The orchestration also gets the frame's delta time.
    const double now = Time::realtimeSinceStartup();
    Ads().Tick(Time::deltaTime(), now);
    // Covers codes 1 to 6. Network() creates a missing entry, so the first tick brings all six
    // into being.
    for (int c = 1; c <= 6; ++c)
        Network(static_cast<ADS>(c)).Tick(now);
    // Comes last, so work that the two steps above queue on this thread runs in the same frame.
    // What a worker thread queues after the swap waits one frame.
    Host().Drain();
}

void PluginManager::InitializeAdNetworks() {
    EnsureAdverts();
    // Goes through the orchestration's adapter for the code. The cast gives null for a missing
    // adapter or one that is not an AdNetworkHandler, and that code is then skipped.
    auto init = [](ADS c) {
        if (auto* h = dynamic_cast<AdNetworkHandler*>(Ads().adapter(c))) h->Initialize();
    };
    init(ADS::IRONSOURCE);
    init(ADS::VUNGLE);
    Ref<FacebookHandler_Trelvo> social(FacebookHandler_Trelvo::Instance);
    // Deferred through the dispatcher, so it need not have run when the following networks are
    // initialised. The Ref is checked again when the call is carried out.
    MainThread::Call([social] {
        if (FacebookHandler_Trelvo* f = social.live()) f->Initialize();
    });
    init(ADS::FACEBOOK);
    init(ADS::APPLOVIN);
    if (TrackInstallsHandler* t = TrackInstallsHandler::Instance.live())
        t->StartCoroutine(t->Initialize());
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    // AdMob is initialised here only when the own advert holds the first menu slot and AdMob is
    // among the interstitials. For example, MenuAds starting with TRELVO and InterstitialAds of
    // VUNGLE, ADMOB initialises it; MenuAds starting with ADMOB does not, since
    // InitializeMenuAdmob handles that start-up path.
    if (data && data->BaseData && !data->BaseData->MenuAds.empty() &&
        data->BaseData->MenuAds[0] == ADS::TRELVO) {
        const auto& inter = data->BaseData->InterstitialAds;
        if (std::find(inter.begin(), inter.end(), ADS::ADMOB) != inter.end()) init(ADS::ADMOB);
    }
}

// Without a live handler it reports the advert as loaded at once, because the start-up waits for
// that report before it goes on.
void PluginManager::StartTrelvoAd() {
    EnsureAdverts();
    if (TrelvoAdHandler_Trelvo* t = TrelvoAdHandler_Trelvo::Instance.live())
        t->StartCoroutine(t->Initialize());
    else
        OnTrelvoAdLoaded();
}

// As with the own advert, a missing adapter is answered with the initialised report directly, so
// the start-up is not left waiting.
void PluginManager::InitializeMenuAdmob() {
    EnsureAdverts();
    if (auto* admob = AdmobHandler_Trelvo::Instance.live())
        admob->InitializeForMenu(true);
    else
        OnAdmobInitialized();
}

void PluginManager::InitializeEngineAds() {
    EnsureAdverts();
    if (auto* h = EngineAdsHandler_Trelvo::Instance.live()) h->Initialize();
}

// ---- the game's requests ------------------------------------------------------------------------

void PluginManager::RequestInterstitial() {
    RefreshAdPlan();
    Ads().RequestInterstitial();
}

void PluginManager::ShowInterstialAd() {
    RefreshAdPlan();
    Ads().ShowInterstialAd();
}

// The page event is sent and the plan refreshed even when offline; only the advert is dropped. The
// delay is read after the refresh, so a changed document counts at once. ShowInterstialAd is
// invoked by its name, so renaming the method means changing this string and the registration too.
void PluginManager::ShowLevelCompletedInterstitialAd() {
    SetReachedPage(static_cast<int>(Page::Level_Completed), 0);
    RefreshAdPlan();
    if (!isInternetAvailable) return;
    Invoke("ShowInterstialAd", Ads().plan().LevelCompletedDelay);
}

void PluginManager::ShowLevelFailedInterstitialAd() {
    SetReachedPage(static_cast<int>(Page::Level_Failed), 0);
    RefreshAdPlan();
    // LevelFailedMoment stands first in the condition, so it is called on every failed level,
    // offline ones included. Swapping the two operands would skip it while offline.
    if (Ads().LevelFailedMoment() && isInternetAvailable)
        Invoke("ShowInterstialAd", Ads().plan().LevelFailedDelay);
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
    SetReachedPage(static_cast<int>(Page::Pause_To_Home), 0);
    RefreshAdPlan();
    if (!isInternetAvailable) return;
    // Shares the level-completed delay, as PlanOf fills in no separate one for leaving from the
    // pause page.
    Invoke("ShowInterstialAd", Ads().plan().LevelCompletedDelay);
}

void PluginManager::RequestRewardedVideoAd() {
    RefreshAdPlan();
    Ads().RequestRewardedVideoAd();
}

void PluginManager::ShowRewardedVideoAd(RewardType_Trelvo placement) {
    RefreshAdPlan();
    Ads().ShowRewardedVideoAd(placement);
}

void PluginManager::OnRewardedVideoFinished() {
    Ads().OnRewardedVideoFinished();
}

void PluginManager::OnRewardVideoMiddleClosed() {
    Ads().OnRewardVideoMiddleClosed();
}

void PluginManager::ShowToast(std::string msg) {
    Host().Toast(msg);
}

void PluginManager::ShowLoading() {
    if (TrelvoLibHandler_Trelvo* b = TrelvoLibHandler_Trelvo::Instance.live()) b->ShowLoading();
}

void PluginManager::DismissLoading() {
    if (TrelvoLibHandler_Trelvo* b = TrelvoLibHandler_Trelvo::Instance.live()) b->DismissLoading();
}

void PluginManager::OnNoAdsFound() {
    DismissLoading();
}

void PluginManager::SetReachedPage(int page, int levelNo) {
    AnalyticsHandler_Trelvo* a = AnalyticsHandler_Trelvo::Instance.live();
    if (!a) return;
    // Level numbers count from 1 here: 0 and negative values send the event without a level.
    if (levelNo > 0)
        a->SetReachedPage(static_cast<Page>(page), levelNo);
    else
        a->SetReachedPage(static_cast<Page>(page));
}

void PluginManager::SetReachedPageName(std::string page, int levelNo) {
    AnalyticsHandler_Trelvo* a = AnalyticsHandler_Trelvo::Instance.live();
    if (!a) return;
    if (levelNo > 0)
        a->SetReachedPage(page, levelNo);
    else
        a->SetReachedPage(page);
}

// The advert state, under its documented names, for scripts and content.
// A second registrar of PluginManager appends these to the hub's own fields and methods.
static const TypeRegistrar<PluginManager, Behaviour>
    registeredAdverts("PluginManager", [](TypeBuilder<PluginManager>& type) {
        // Most of the state is registered with a getter alone, so scripts can read it but not put
        // the state machine out of step. lastShown and requestTimeOut also have setters, and the
        // three plain fields at the end are writable. ShowInterstialAd must stay in the method
        // list under this spelling, since the timed moments name it in Invoke.
        type.property<int>(
                "LoadedAd",
                [](PluginManager&) { return static_cast<int>(PluginManager::Ads().LoadedAd()); })
            .property<int>("LoadedRewardedAd",
                           [](PluginManager&) {
                               return static_cast<int>(PluginManager::Ads().LoadedRewardedAd());
                           })
            .property<int>(
                "RequestInterstitialIndex",
                [](PluginManager&) { return PluginManager::Ads().RequestInterstitialIndex(); })
            .property<int>(
                "RewardedVideoAdIndex",
                [](PluginManager&) { return PluginManager::Ads().RewardedVideoAdIndex(); })
            .property<int>(
                "BackupRotationalInterstitialAdsCountInGame",
                [](PluginManager&) {
                    return PluginManager::Ads().BackupRotationalInterstitialAdsCountInGame();
                })
            .property<int>("BackupRotationalRewardedAdsCountInGame",
                           [](PluginManager&) {
                               return PluginManager::Ads().BackupRotationalRewardedAdsCountInGame();
                           })
            .property<int>(
                "RewardedVideoAdsCount",
                [](PluginManager&) { return PluginManager::Ads().RewardedVideoAdsCount(); })
            .property<int>("RewardPlacement",
                           [](PluginManager&) {
                               return static_cast<int>(PluginManager::Ads().RewardPlacement());
                           })
            .property<bool>("rewardPending",
                            [](PluginManager&) { return PluginManager::Ads().rewardPending(); })
            .property<float>(
                "lastShown", [](PluginManager&) { return PluginManager::Ads().lastShown(); },
                [](PluginManager&, const float& s) { PluginManager::Ads().setLastShown(s); })
            .property<float>(
                "requestTimeOut",
                [](PluginManager&) { return PluginManager::Ads().requestTimeOut; },
                [](PluginManager&, const float& s) { PluginManager::Ads().requestTimeOut = s; })
            .field("RotationInterstitialAdsPreference",
                   &AdOrchestration::RotationInterstitialAdsPreference)
            .field("RotationRewardedAdsPreference", &AdOrchestration::RotationRewardedAdsPreference)
            .field("LevelFailCount", &AdOrchestration::LevelFailCount)
            .method("RequestInterstitial", &PluginManager::RequestInterstitial)
            .method("ShowInterstialAd", &PluginManager::ShowInterstialAd)
            .method("ShowLevelCompletedInterstitialAd",
                    &PluginManager::ShowLevelCompletedInterstitialAd)
            .method("ShowLevelFailedInterstitialAd", &PluginManager::ShowLevelFailedInterstitialAd)
            .method("ShowPauseToHomeInterstitalAd", &PluginManager::ShowPauseToHomeInterstitalAd)
            .method("RequestRewardedVideoAd", &PluginManager::RequestRewardedVideoAd)
            .method("ShowRewardedVideoAd", &PluginManager::ShowRewardedVideoAd)
            .method("OnRewardedVideoFinished", &PluginManager::OnRewardedVideoFinished)
            .method("OnRewardVideoMiddleClosed", &PluginManager::OnRewardVideoMiddleClosed)
            .method("ShowToast", &PluginManager::ShowToast)
            .method("ShowLoading", &PluginManager::ShowLoading)
            .method("DismissLoading", &PluginManager::DismissLoading)
            .method("OnNoAdsFound", &PluginManager::OnNoAdsFound)
            .method("SetReachedPage", &PluginManager::SetReachedPage)
            .method("SetReachedPageName", &PluginManager::SetReachedPageName);
    });
