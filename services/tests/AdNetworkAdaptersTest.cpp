// The six network adapters over the stand-in network: each fills, fails over, shows and pays
// through its own events, answering on the main thread or on the SDK's worker thread.
#include "services/AdOrchestration.h"
#include "services/AdmobHandler_Trelvo.h"
#include "services/AppLovinAdsHandler.h"
#include "services/EngineAdsHandler_Trelvo.h"
#include "services/FacebookAdsHandler.h"
#include "services/IronSourceHandler.h"
#include "services/VungleAdHandler_Trelvo.h"
#include "services/sdk/StandIn.h"
#include "services/sdk/StandInAdNetwork.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace {

using Thread = StandInAdNetwork::CallbackThread;

// Stands in for the game side of the orchestration: work meant for the main thread is queued until
// Drain, and outcomes are recorded for the assertions. Adapters may answer on the SDK's worker
// thread, so mu guards q; the other fields are plain records that the tests read directly.
struct Host : AdHost {
    std::mutex mu;
    std::deque<std::function<void()>> q;
    std::vector<RewardType_Trelvo> paid;
    int closedEarly = 0;
    std::vector<std::string> toasts;
    void Toast(const std::string& t) override { toasts.push_back(t); }
    void RunOnMainThread(std::function<void()> fn) override {
        std::lock_guard l(mu);
        q.push_back(std::move(fn));
    }
    void NoRewardedVideoAdsFound() override {}
    void RewardedVideoFinished(RewardType_Trelvo p) override { paid.push_back(p); }
    void RewardVideoMiddleClosed() override { ++closedEarly; }
    // Swaps the queue out under the lock and runs it unlocked, because a function that calls
    // RunOnMainThread again would otherwise deadlock on the non-recursive mutex. Anything it adds
    // waits in q for the next Drain.
    void Drain() {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard l(mu);
            now.swap(q);
        }
        for (auto& fn : now)
            fn();
    }
};

/// One network with its adapter, over a stand-in answering on `thread`.
struct Rig {
    // Declaration order matters: ads is built from host, and destruction runs backwards, so
    // handler, which is given raw pointers to ads and the network, is destroyed before both.
    Host host;
    AdOrchestration ads{host};
    std::unique_ptr<StandInAdNetwork> sdk;
    std::unique_ptr<AdNetworkHandler> handler;
    double now = 0;

    Rig(ADS code, Thread thread, bool fill = true) {
        sdk::StandIns::Reset();
        sdk = std::make_unique<StandInAdNetwork>(AdsName(code), thread);
        sdk->SetFill(fill);
        switch (code) {
        case ADS::ENGINEADS:
            handler = std::make_unique<EngineAdsHandler_Trelvo>();
            break;
        case ADS::ADMOB: {
            // The ids are set while the pointer still has the concrete type; after the move only
            // the AdNetworkHandler interface is reachable.
            auto h = std::make_unique<AdmobHandler_Trelvo>();
            h->InterstitialAdID = "inter-unit";
            h->rewardedVideoAdID = "reward-unit";
            handler = std::move(h);
            break;
        }
        case ADS::VUNGLE: {
            auto h = std::make_unique<VungleAdHandler_Trelvo>();
            h->SkippableAdPlacementID = "SKIP";
            h->RewardedVideoPlacementID = "REWARD";
            handler = std::move(h);
            break;
        }
        case ADS::IRONSOURCE:
            handler = std::make_unique<IronSourceHandler>();
            break;
        case ADS::FACEBOOK: {
            auto h = std::make_unique<FacebookAdsHandler>();
            h->interstitial_placement_id = "fb-inter";
            h->rewarded_placement_id = "fb-reward";
            handler = std::move(h);
            break;
        }
        // Among the parameters used below, only ADS::APPLOVIN reaches this branch.
        default: {
            auto h = std::make_unique<AppLovinAdsHandler>();
            h->InterstitialZoneID = "zone-i";
            h->RewardedZoneID = "zone-r";
            handler = std::move(h);
            break;
        }
        }
        // Initialize comes last, so that whatever it starts finds the orchestration, the network,
        // the plan and the connection already set up.
        handler->Attach(&ads, sdk.get());
        ads.SetAdapter(handler.get(), code);
        AdPlan p;
        // With one entry in each list there is nothing to fail over to, so a failing network must
        // leave the request at NONE.
        p.InterstitialAds = {code};
        p.RewardVideoAds = {code};
        p.AdToAdDelay = 30;
        ads.Configure(p);
        ads.setInternetAvailable(true);
        handler->Initialize();
    }
    /// Runs the game clock on by `seconds` in frames of 0.1 s.
    void Run(double seconds) {
        // The order within a frame matters: Tick releases due events, Flush waits for the worker
        // to run them, and Drain then runs what they posted for the main thread, so an answer and
        // its effects settle in one frame. Summing 0.1 in binary falls just short of 1.0, so
        // Run(1.0) makes eleven frames. The clock carries on across calls.
        for (double t = 0; t < seconds; t += 0.1) {
            now += 0.1;
            ads.Tick(0.1f, now);
            sdk->Tick(now);
            sdk->Flush();
            host.Drain();
        }
    }
};

struct Case {
    ADS code;
    Thread thread;
};

class EachNetwork : public ::testing::TestWithParam<Case> {};

TEST_P(EachNetwork, FillsShowsAndPaysOnceThenFailsCleanly) {
    const Case c = GetParam();
    Rig r(c.code, c.thread);
    r.Run(1.0); // preloading networks have their placements by now
    r.ads.RequestInterstitial();
    r.Run(1.0);
    ASSERT_EQ(r.ads.LoadedAd(), c.code);
    EXPECT_TRUE(r.ads.ShowInterstialAd());
    EXPECT_EQ(r.ads.LoadedAd(), ADS::NONE);
    r.Run(1.5);
    EXPECT_FALSE(r.sdk->showing()) << "an interstitial closes by itself";

    r.ads.RequestRewardedVideoAd();
    r.Run(1.0);
    ASSERT_EQ(r.ads.LoadedRewardedAd(), c.code);
    r.ads.ShowRewardedVideoAd(RewardType_Trelvo::cash);
    EXPECT_TRUE(r.sdk->showing());
    // Longer than the 1 s show, which leaves room for events a network sends after the video, such
    // as a delayed reward validation. Comparing the whole list catches a double payout as well as
    // a missing one.
    r.Run(3.0);
    EXPECT_EQ(r.host.paid, (std::vector<RewardType_Trelvo>{RewardType_Trelvo::cash}));

    // Closed early: no reward, and the next video is asked for.
    r.ads.RequestRewardedVideoAd();
    r.Run(1.0);
    ASSERT_EQ(r.ads.LoadedRewardedAd(), c.code);
    r.ads.ShowRewardedVideoAd(RewardType_Trelvo::DoubleReward);
    // Closes before any frame has run, so the network reports an incomplete view. The count below
    // stays at the 1 from the first video, which means DoubleReward was not paid.
    r.sdk->CloseEarly();
    r.Run(3.0);
    EXPECT_EQ(r.host.paid.size(), 1u);
}

TEST_P(EachNetwork, AFailingNetworkEndsEveryRequestWithNone) {
    const Case c = GetParam();
    Rig r(c.code, c.thread, false);
    r.Run(1.0);
    // The second round shows that a failed request does not leave the state stuck at LOADING,
    // which would keep later requests from being answered.
    for (int i = 0; i < 2; ++i) {
        r.ads.RequestInterstitial();
        r.ads.RequestRewardedVideoAd();
        r.Run(1.0);
        EXPECT_EQ(r.ads.LoadedAd(), ADS::NONE);
        EXPECT_EQ(r.ads.LoadedRewardedAd(), ADS::NONE);
    }
    r.ads.ShowRewardedVideoAd(RewardType_Trelvo::cash);
    EXPECT_EQ(r.host.toasts.back(), "No Ads please try later...");
    EXPECT_FALSE(r.sdk->showing());
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, EachNetwork,
    ::testing::Values(Case{ADS::ENGINEADS, Thread::Main}, Case{ADS::ADMOB, Thread::Worker},
                      Case{ADS::VUNGLE, Thread::Main}, Case{ADS::IRONSOURCE, Thread::Worker},
                      Case{ADS::FACEBOOK, Thread::Worker}, Case{ADS::APPLOVIN, Thread::Main},
                      Case{ADS::ADMOB, Thread::Main}, Case{ADS::VUNGLE, Thread::Worker}),
    [](const auto& info) {
        // ADMOB and VUNGLE each run on both threads, so the suffix is needed to keep the generated
        // test names unique, as GoogleTest requires.
        return std::string(AdsName(info.param.code)) +
               (info.param.thread == Thread::Main ? "_main" : "_worker");
    });

// Both networks answer on the main thread, inside their own Tick, so this test needs no Flush.
TEST(AdmobDelay, AGameRequestInsideTheAdToAdDelayPassesToTheNextNetwork) {
    sdk::StandIns::Reset();
    Host host;
    AdOrchestration ads{host};
    StandInAdNetwork admobSdk("ADMOB", Thread::Main), vungleSdk("VUNGLE", Thread::Main);
    AdmobHandler_Trelvo admob;
    admob.InterstitialAdID = "i";
    VungleAdHandler_Trelvo vungle;
    vungle.SkippableAdPlacementID = "s";
    admob.Attach(&ads, &admobSdk);
    vungle.Attach(&ads, &vungleSdk);
    ads.SetAdapter(&admob, ADS::ADMOB);
    ads.SetAdapter(&vungle, ADS::VUNGLE);
    AdPlan p;
    p.InterstitialAds = {ADS::ADMOB, ADS::VUNGLE};
    p.AdToAdDelay = 30;
    ads.Configure(p);
    ads.setInternetAvailable(true);
    double now = 0;
    auto run = [&](double s) {
        for (double t = 0; t < s; t += 0.5) {
            now += 0.5;
            ads.Tick(0.5f, now);
            admobSdk.Tick(now);
            vungleSdk.Tick(now);
        }
    };
    run(0.5); // lastShown is past the starting 30 s
    ads.RequestInterstitial();
    run(1);
    ASSERT_EQ(ads.LoadedAd(), ADS::ADMOB);
    // The clock is at 0.5 when the load starts, so it is answered in the frame at 1.0, after that
    // frame's ads.Tick. The delay restarts there and only the frame at 1.5 adds to it, which gives
    // 0.5.
    EXPECT_NEAR(ads.lastShown(), 0.5f, 0.01f) << "a loaded AdMob interstitial restarts the delay";
    ads.ShowInterstialAd();
    // Brings the delay to about 9.5 s, well inside the 30 s, while the AdMob advert finishes its 1
    // s on screen.
    run(9);
    ads.RequestInterstitial();
    EXPECT_EQ(admobSdk.calls("LoadInterstitial"), 1) << "inside the delay: no AdMob load";
    run(1);
    EXPECT_EQ(ads.LoadedAd(), ADS::VUNGLE);
}

TEST(AdmobBanners, ShownOnlyWhenReachableAndTheDocumentAllowsThatKind) {
    struct Case {
        const char* what;
        bool online, configured, banner, mini;
    } cases[] = {
        {"both allowed", true, true, true, true},
        {"banner only", true, true, true, false},
        {"small banner only", true, true, false, true},
        {"neither allowed", true, true, false, false},
        {"offline", false, true, true, true},
        {"no document", true, false, true, true},
    };
    for (const Case& c : cases) {
        // Every row starts with fresh call records; the exact counts of 0 or 1 below depend on it.
        sdk::StandIns::Reset();
        Host host;
        AdOrchestration ads{host};
        StandInAdNetwork admobSdk("ADMOB", Thread::Main);
        AdmobHandler_Trelvo admob;
        admob.BannerAdId = "banner-unit";
        admob.Attach(&ads, &admobSdk);
        // Leaving Configure out is what "no document" means here: the row's banner and mini flags
        // are true but must have no effect.
        if (c.configured) {
            AdPlan p;
            p.isBannerAdAvailable = c.banner;
            p.isMiniBannerAdAvailable = c.mini;
            ads.Configure(p);
        }
        ads.setInternetAvailable(c.online);
        const bool banner = c.online && c.configured && c.banner;
        const bool mini = c.online && c.configured && c.mini;
        EXPECT_EQ(admob.ShowBannerView(), banner) << c.what;
        EXPECT_EQ(admob.ShowMiniBannerView(), mini) << c.what;
        EXPECT_EQ(admob.bannerShown, banner) << c.what;
        EXPECT_EQ(admob.miniBannerShown, mini) << c.what;
        EXPECT_FALSE(admob.ShowBannerView()) << c.what << ": already shown, or refused";
        // Both kinds use the same unit id, so the call name is what tells them apart. A count of 1
        // after two ShowBannerView calls shows that the repeated one never reached the SDK.
        EXPECT_EQ(admobSdk.calls("ShowBanner.banner-unit"), banner ? 1 : 0) << c.what;
        EXPECT_EQ(admobSdk.calls("ShowMiniBanner.banner-unit"), mini ? 1 : 0) << c.what;
        EXPECT_EQ(admob.HideBannerView(), banner) << c.what;
        EXPECT_EQ(admob.HideMiniBannerView(), mini) << c.what;
        EXPECT_FALSE(admob.bannerShown || admob.miniBannerShown) << c.what;
        EXPECT_FALSE(admob.HideBannerView()) << c.what << ": nothing left to hide";
    }
}

TEST(StandInAdNetwork, AnswersAfterItsLatencyOnTheWorkerThreadAndMergesRepeatedLoads) {
    sdk::StandIns::Reset();
    StandInAdNetwork net("ADMOB", Thread::Worker);
    net.SetLatency(2.0);
    std::mutex mu;
    std::vector<std::pair<bool, bool>> answers; // filled, on the main thread
    const auto mainId = std::this_thread::get_id();
    // Both loads start at clock 0 with a latency of 2 s. The second joins the first, so both
    // callbacks are answered together at 2.0 and neither at 1.9.
    for (int i = 0; i < 2; ++i)
        net.Load("u", [&](bool filled) {
            std::lock_guard l(mu);
            answers.push_back({filled, std::this_thread::get_id() == mainId});
        });
    net.Tick(1.9);
    // Flush returns once the worker has run everything handed to it, which is why the test can
    // then read answers without taking mu.
    net.Flush();
    EXPECT_TRUE(answers.empty());
    net.Tick(2.0);
    net.Flush();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].first);
    EXPECT_FALSE(answers[0].second);
    EXPECT_TRUE(net.IsLoaded("u"));
    EXPECT_TRUE(net.Show("u", nullptr));
    EXPECT_FALSE(net.Show("u", nullptr)) << "one load, one show";
    // This load starts at clock 2.0 and is due at 4.0, so Tick(10) releases it as a failure, and
    // the unit stays unloaded.
    net.SetFill(false);
    net.Load("u", [&](bool filled) { answers.push_back({filled, false}); });
    net.Tick(10);
    net.Flush();
    EXPECT_FALSE(answers.back().first);
    EXPECT_FALSE(net.IsLoaded("u"));
}

} // namespace
