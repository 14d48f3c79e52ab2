// The advert state machine against scripted network adapters: order, rotation, failover that
// ends after one pass, entries that name no network, time-outs, stale reports, and rewards
// paid exactly once.
#include "services/AdOrchestration.h"
#include "services/AdNetworkAdapter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <map>
#include <thread>
#include <vector>

namespace {

/// How a scripted network answers a request.
enum class Answer { FillNow, FailNow, Later };

// Records what the state machine tells the game and queues main-thread work until a test drains
// it, so a test can check the state before and after a payout. SetUp does not clear it, so its
// records last for the whole test.
struct Host : AdHost {
    std::vector<std::string> toasts;
    std::deque<std::function<void()>> mainQueue;
    std::mutex mu;
    std::vector<RewardType_Trelvo> paid;
    int noAds = 0, middleClosed = 0;
    void Toast(const std::string& t) override { toasts.push_back(t); }
    void RunOnMainThread(std::function<void()> fn) override {
        std::lock_guard l(mu);
        mainQueue.push_back(std::move(fn));
    }
    void NoRewardedVideoAdsFound() override { ++noAds; }
    void RewardedVideoFinished(RewardType_Trelvo p) override { paid.push_back(p); }
    void RewardVideoMiddleClosed() override { ++middleClosed; }
    // Takes one function at a time and releases the lock before running it, so a function may post
    // more work without deadlocking. Work posted while draining runs in the same call, because the
    // loop ends only on an empty queue.
    void Drain() {
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard l(mu);
                if (mainQueue.empty()) return;
                fn = std::move(mainQueue.front());
                mainQueue.pop_front();
            }
            fn();
        }
    }
};

// A network whose answers are scripted. FillNow and FailNow report back from inside the request,
// so the state machine is re-entered before its own call returns; Later reports nothing and leaves
// the test to send the answer or let the request time out.
struct Net : AdNetworkAdapter {
    Net(AdOrchestration& o, ADS code) : o(o), code(code) {}
    AdOrchestration& o;
    ADS code;
    Answer interAnswer = Answer::FillNow, rewardAnswer = Answer::FillNow;
    int interAsked = 0, rewardAsked = 0, interShown = 0, rewardShown = 0;
    // Set only by a FillNow answer. A test that calls InterstitialLoaded itself leaves this false,
    // and ShowInterstitialIfReady then refuses.
    bool interReady = false;
    ADS network() const override { return code; }
    void RequestInterstitial(AdRequestPage) override {
        ++interAsked;
        // The flag is raised before the report, so the advert can already be shown when the state
        // machine hears of it.
        if (interAnswer == Answer::FillNow)
            interReady = true, o.InterstitialLoaded(code);
        else if (interAnswer == Answer::FailNow)
            o.InterstitialFailed(code);
    }
    // Uses up the fill: one load allows one show.
    bool ShowInterstitialIfReady() override {
        if (!interReady) return false;
        interReady = false;
        ++interShown;
        return true;
    }
    void RequestRewardedVideo() override {
        ++rewardAsked;
        if (rewardAnswer == Answer::FillNow)
            o.RewardedLoaded(code);
        else if (rewardAnswer == Answer::FailNow)
            o.RewardedFailed(code);
    }
    // Only counts the call; the tests report the end of the video themselves, which lets them send
    // it twice, late or from several threads.
    void ShowRewardedVideo() override { ++rewardShown; }
};

struct Fixture : ::testing::Test {
    Host host;
    std::unique_ptr<AdOrchestration> orch;
    std::map<int, std::unique_ptr<Net>> nets;
    AdOrchestration& o() { return *orch; }
    /// A new run: fresh state machine and networks (also between table cases).
    void SetUp() override {
        // Run state is static and outlives any one AdOrchestration, so without this the counters
        // of an earlier test or table case would carry over.
        AdOrchestration::ResetRunState();
        orch = std::make_unique<AdOrchestration>(host);
        // The old networks refer to the orchestration just replaced, so each one is rebuilt
        // against the new one before a test uses it.
        for (int c = 1; c <= 6; ++c) {
            nets[c] = std::make_unique<Net>(*orch, static_cast<ADS>(c));
            orch->SetAdapter(nets[c].get(), static_cast<ADS>(c));
        }
        orch->setInternetAvailable(true);
    }
    Net& net(int c) { return *nets[c]; }
    // Applies the same showing type and backup count to interstitials and rewarded videos; tests
    // that need another setting copy plan(), change it and call Configure again.
    void Plan(std::vector<ADS> inter, std::vector<ADS> reward,
              ADSHOWINGTYPE type = ADSHOWINGTYPE::NORMAL, int backup = 0) {
        AdPlan p;
        p.InterstitialAds = std::move(inter);
        p.RewardVideoAds = std::move(reward);
        p.InterstitialAdsShowingType = p.RewardedAdsShowingType = type;
        p.BackupRotationalInterstitialAdsCount = p.BackupRotationalRewardedAdsCount = backup;
        p.AdToAdDelay = 30;
        o().Configure(p);
    }
};

constexpr ADS V = ADS::VUNGLE, E = ADS::ENGINEADS, A = ADS::ADMOB, I = ADS::IRONSOURCE;

TEST_F(Fixture, RotationAsksEachNetworkInTurnAndIgnoredRequestsStillAdvance) {
    Plan({V, E, A}, {});
    o().setInternetAvailable(true);
    AdPlan p = o().plan();
    p.InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    o().Configure(p);
    // Showing each advert returns the state to NONE, so every request really asks a network:
    // positions 0, 1, 2 and then 0 again give V, E, A, V.
    std::vector<ADS> served;
    for (int i = 0; i < 4; ++i) {
        o().RequestInterstitial();
        served.push_back(o().LoadedAd());
        EXPECT_TRUE(o().ShowInterstialAd());
        EXPECT_EQ(o().LoadedAd(), ADS::NONE);
    }
    EXPECT_EQ(served, (std::vector<ADS>{V, E, A, V}));
    // While an advert is ready a request asks nobody, yet the position moves on.
    o().RequestInterstitial(); // position 1: network 1 fills
    EXPECT_EQ(o().LoadedAd(), E);
    o().RequestInterstitial(); // position 2: ignored
    // This is still the one request from the loop above; the ignored request did not reach network
    // 2.
    EXPECT_EQ(net(2).interAsked, 1);
    o().ShowInterstialAd();
    o().RequestInterstitial(); // position 0 again
    EXPECT_EQ(o().LoadedAd(), V);
}

TEST_F(Fixture, NormalOrderFailsOverToTheNextNetworkWhenOneFailsLater) {
    Plan({V, E, A}, {});
    net(3).interAnswer = Answer::Later;
    o().RequestInterstitial();
    EXPECT_EQ(o().LoadedAd(), ADS::LOADING);
    EXPECT_EQ(net(1).interAsked, 0);
    // V's failure arrives after the request has returned, and the report itself moves on to index
    // 1, where E fills at once.
    o().InterstitialFailed(V);
    EXPECT_EQ(net(1).interAsked, 1);
    EXPECT_EQ(o().LoadedAd(), E);
    EXPECT_EQ(o().RequestInterstitialIndex(), 1);
    // A show while loading leaves the request in place.
    net(1).interAnswer = Answer::Later;
    // Takes E's advert so that the next request starts again at V, which still answers Later and
    // leaves the state at LOADING.
    o().ShowInterstialAd();
    o().RequestInterstitial();
    net(3).interAnswer = Answer::Later;
    o().RequestInterstitial();
    EXPECT_EQ(o().LoadedAd(), ADS::LOADING);
    EXPECT_FALSE(o().ShowInterstialAd());
    EXPECT_EQ(o().LoadedAd(), ADS::LOADING);
}

TEST_F(Fixture, EveryNetworkFailingEndsAfterOnePassAndTheNextRequestStartsAnother) {
    // Synchronous failures inside the request (as networks 1 and 4 report a missing
    // preload) and asynchronous ones both stop once every entry has been asked.
    for (Answer how : {Answer::FailNow, Answer::Later}) {
        SCOPED_TRACE(how == Answer::FailNow ? "inside the request" : "later");
        // Each way of failing needs fresh networks, because the counts of 1 below are exact.
        SetUp();
        Plan({V, E, A, I}, {E, I, V});
        for (auto& [c, n] : nets)
            n->interAnswer = n->rewardAnswer = how;
        o().RequestInterstitial();
        o().RequestRewardedVideoAd();
        // Fails whichever entry is being asked at each step. Ten steps outnumber the four
        // interstitial and three rewarded entries, so the surplus failures must neither start a
        // second pass nor ask a network again.
        for (int step = 0; step < 10 && how == Answer::Later; ++step) {
            o().InterstitialFailed(o().plan().InterstitialAds[o().RequestInterstitialIndex()]);
            o().RewardedFailed(o().plan().RewardVideoAds[o().RewardedVideoAdIndex()]);
        }
        EXPECT_EQ(o().LoadedAd(), ADS::NONE);
        EXPECT_EQ(o().LoadedRewardedAd(), ADS::NONE);
        for (int c : {1, 2, 3, 4})
            EXPECT_EQ(net(c).interAsked, 1) << "network " << c;
        // Network 2 is left out because A is not in the rewarded list.
        for (int c : {1, 3, 4})
            EXPECT_EQ(net(c).rewardAsked, 1) << "network " << c;
        o().RequestInterstitial();
        EXPECT_EQ(net(3).interAsked, 2);
    }
}

// Every failure is reported from inside the request, so a failover that recursed would nest 200000
// levels deep. The exact count also shows that a pass is measured in list entries, not in distinct
// networks, since all of them are E.
TEST_F(Fixture, AVeryLongListOfFailingNetworksNeitherLoopsNorOverflowsTheStack) {
    std::vector<ADS> many(200000, E);
    Plan(many, many);
    net(1).interAnswer = net(1).rewardAnswer = Answer::FailNow;
    o().RequestInterstitial();
    o().RequestRewardedVideoAd();
    EXPECT_EQ(o().LoadedAd(), ADS::NONE);
    EXPECT_EQ(o().LoadedRewardedAd(), ADS::NONE);
    EXPECT_EQ(net(1).interAsked, 200000);
}

TEST_F(Fixture, EntriesThatNameNoNetworkAreSkippedAndTheRequestEnds) {
    struct Case {
        std::vector<ADS> list;
        ADS end;
        int vungleAsked;
    };
    const ADS Z = ADS::TRELVO, N = ADS::NONE, L = ADS::LOADING, R = ADS::NEWREQUEST;
    // Each row holds a list, the expected final state and how often V is asked. In {R, R, V} the
    // first two entries are skipped and V, which fills by default, is asked once; in {V, Z} the
    // request ends before Z is reached; an empty list ends with NONE.
    const std::vector<Case> cases = {
        {{Z}, ADS::NONE, 0},    {{N}, ADS::NONE, 0},
        {{L, R}, ADS::NONE, 0}, {{Z, V}, V, 1},
        {{R, R, V}, V, 1},      {{V, Z}, V, 1},
        {{}, ADS::NONE, 0},     {{static_cast<ADS>(42), V}, V, 1},
    };
    for (const Case& c : cases) {
        for (bool rewarded : {false, true}) {
            SetUp();
            Plan(c.list, c.list);
            if (rewarded)
                o().RequestRewardedVideoAd();
            else
                o().RequestInterstitial();
            EXPECT_EQ(rewarded ? o().LoadedRewardedAd() : o().LoadedAd(), c.end)
                << "list of " << c.list.size() << (rewarded ? " rewarded" : " interstitial");
            EXPECT_EQ(rewarded ? net(3).rewardAsked : net(3).interAsked, c.vungleAsked);
        }
    }
}

TEST_F(Fixture, ARequestThatNeverAnswersTimesOutAndItsLateAnswerIsIgnored) {
    Plan({V, E}, {V, E});
    net(3).interAnswer = net(3).rewardAnswer = Answer::Later;
    net(1).interAnswer = net(1).rewardAnswer = Answer::Later;
    // Sets the clock before the requests, so their waiting time counts from 100. After 19.9 s
    // nothing has happened; by 20.2 s the request has timed out and E is asked.
    o().Tick(0.016f, 100.0);
    o().RequestInterstitial();
    o().RequestRewardedVideoAd();
    o().Tick(0.016f, 119.9);
    EXPECT_EQ(net(1).interAsked, 0);
    o().Tick(0.016f, 120.2);
    EXPECT_EQ(net(1).interAsked, 1);
    EXPECT_EQ(net(1).rewardAsked, 1);
    EXPECT_EQ(o().LoadedAd(), ADS::LOADING);
    // Vungle answers at last: network 1 is the one being asked now.
    o().InterstitialLoaded(V);
    o().InterstitialFailed(V);
    EXPECT_EQ(o().LoadedAd(), ADS::LOADING);
    EXPECT_EQ(o().RequestInterstitialIndex(), 1);
    // 20.8 s after E was asked at 120.2, so E's wait has run out as well, and with no entry left
    // both kinds end with NONE.
    o().Tick(0.016f, 141.0); // network 1 times out too: the pass is over
    EXPECT_EQ(o().LoadedAd(), ADS::NONE);
    EXPECT_EQ(o().LoadedRewardedAd(), ADS::NONE);
}

TEST_F(Fixture, BackupRotationStaysFiniteAndFollowsTheCounters) {
    // A backup count of 2 makes the first two entries, V and E, the rotation group and leaves A
    // and I, from index 2 on, as backups.
    Plan({V, E, A, I}, {}, ADSHOWINGTYPE::BACKUP_ROTATIONAL, 2);
    // First request: rotation position 0 (network 3), which fills.
    o().RequestInterstitial();
    EXPECT_EQ(o().LoadedAd(), V);
    EXPECT_EQ(o().BackupRotationalInterstitialAdsCountInGame(), 1);
    o().ShowInterstialAd();
    // Second: position 1 (network 1) fails; with the counter G = 1 below B = 2 the failover
    // at index B goes back to the head of the rotation group (index 0), which fills.
    net(1).interAnswer = Answer::FailNow;
    o().RequestInterstitial();
    EXPECT_EQ(o().LoadedAd(), V);
    EXPECT_EQ(o().RequestInterstitialIndex(), 0);
    EXPECT_EQ(o().BackupRotationalInterstitialAdsCountInGame(), 2);
    o().ShowInterstialAd();
    // Third: position 1 fails, back to the head (network 3), which fails too; now G = B
    // sends the failover to the first backup, index 2.
    net(3).interAnswer = Answer::FailNow;
    o().RequestInterstitial();
    EXPECT_EQ(o().LoadedAd(), A);
    EXPECT_EQ(o().RequestInterstitialIndex(), 2);
    o().ShowInterstialAd();
    // Everything failing: each request ends with NONE after at most one pass.
    for (auto& [c, n] : nets)
        n->interAnswer = Answer::FailNow;
    // Repeats the request because the rotation position and the counter carry over from one to the
    // next, so several starting points are tried.
    for (int r = 0; r < 5; ++r) {
        o().RequestInterstitial();
        EXPECT_EQ(o().LoadedAd(), ADS::NONE);
    }
}

TEST_F(Fixture, RewardedVideoPaysOnceOnTheMainThread) {
    Plan({}, {V});
    o().RequestRewardedVideoAd();
    ASSERT_EQ(o().LoadedRewardedAd(), V);
    o().ShowRewardedVideoAd(RewardType_Trelvo::cash);
    EXPECT_EQ(net(3).rewardShown, 1);
    // The state is released when the video is shown, not when it ends, while RewardPlacement keeps
    // the reward that is still to be paid.
    EXPECT_EQ(o().LoadedRewardedAd(), ADS::NONE);
    EXPECT_EQ(o().RewardPlacement(), RewardType_Trelvo::cash);
    EXPECT_EQ(o().RewardedVideoAdsCount(), 1);
    o().OnRewardedVideoFinished();
    o().OnRewardedVideoFinished(); // the network reports twice
    EXPECT_TRUE(host.paid.empty()) << "the payout waits for the main thread";
    host.Drain();
    EXPECT_EQ(host.paid, (std::vector<RewardType_Trelvo>{RewardType_Trelvo::cash}));
    // Closed early, then a stray finish: nothing.
    o().RequestRewardedVideoAd();
    o().ShowRewardedVideoAd(RewardType_Trelvo::DoubleReward);
    // The early close settles this video, so the finish that follows has nothing left to pay and
    // the list keeps only the cash from the first one.
    o().OnRewardVideoMiddleClosed();
    o().OnRewardedVideoFinished();
    host.Drain();
    EXPECT_EQ(host.paid.size(), 1u);
    EXPECT_EQ(host.middleClosed, 1);
}

TEST_F(Fixture, RewardedVideoRefusalsToastAndPayNothing) {
    Plan({}, {V});
    // Offline, the request asks no network, and the show gives the connection toast without
    // calling NoRewardedVideoAdsFound.
    o().setInternetAvailable(false);
    o().RequestRewardedVideoAd();
    EXPECT_EQ(net(3).rewardAsked, 0);
    o().ShowRewardedVideoAd(RewardType_Trelvo::cash);
    EXPECT_EQ(host.toasts.back(), "Network Not Available");
    EXPECT_EQ(host.noAds, 0);
    o().setInternetAvailable(true);
    // Keeps the request at LOADING, so the show is refused for want of a ready video: a different
    // toast, and this time the host is told.
    net(3).rewardAnswer = Answer::Later;
    o().RequestRewardedVideoAd();
    o().ShowRewardedVideoAd(RewardType_Trelvo::cash);
    EXPECT_EQ(host.toasts.back(), "No Ads please try later...");
    EXPECT_EQ(host.noAds, 1);
    EXPECT_EQ(net(3).rewardShown, 0);
    // No video was ever shown, so a stray finish must not pay, even though a show with the cash
    // reward was attempted.
    o().OnRewardedVideoFinished();
    host.Drain();
    EXPECT_TRUE(host.paid.empty());
}

TEST_F(Fixture, AlternatingLevelFailureAdverts) {
    Plan({V}, {});
    std::vector<bool> every;
    for (int i = 0; i < 3; ++i)
        every.push_back(o().LevelFailedMoment());
    EXPECT_EQ(every, (std::vector<bool>{true, true, true}));
    // Drops any run state left by the three calls above, so the alternation starts from its first
    // answer, true.
    AdOrchestration::ResetRunState();
    AdPlan p = o().plan();
    p.isalterAds = true;
    o().Configure(p);
    std::vector<bool> alt;
    for (int i = 0; i < 5; ++i)
        alt.push_back(o().LevelFailedMoment());
    EXPECT_EQ(alt, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(Fixture, AdToAdDelayStartsOpenAndCountsFrameTime) {
    Plan({A}, {});
    EXPECT_FALSE(o().AdToAdDelayPassed()) << "lastShown starts equal to the delay, not past it";
    // A single frame of 0.01 s takes lastShown from 30 to 30.01, which is past the delay.
    o().Tick(0.01f, 0);
    EXPECT_TRUE(o().AdToAdDelayPassed());
    o().ResetAdToAdDelay();
    // 600 frames of 1/60 s add up to 10 s; the tolerance below allows for float rounding in the
    // sum.
    for (int i = 0; i < 600; ++i)
        o().Tick(1.0f / 60, i / 60.0);
    EXPECT_NEAR(o().lastShown(), 10.0f, 0.01f);
    EXPECT_FALSE(o().AdToAdDelayPassed());
}

// Networks answering from their own threads while the game requests and shows.
TEST_F(Fixture, ReportsFromManyThreadsKeepOneConsistentStateAndOnePayout) {
    Plan({V, E, A}, {V, E, A});
    // The networks stay silent when asked, so the answers come only from the threads below.
    for (auto& [c, n] : nets)
        n->interAnswer = n->rewardAnswer = Answer::Later;
    std::atomic<bool> stop{false};
    std::vector<std::thread> sdk;
    for (int t = 0; t < 4; ++t)
        sdk.emplace_back([&, t] {
            while (!stop) {
                // Threads 0 to 3 speak for networks 1, 2, 3 and 1. Even threads fill interstitials
                // and fail rewarded videos, odd ones do the reverse, so many reports come from a
                // network that is not being asked.
                ADS who = static_cast<ADS>(1 + (t % 3));
                if (t % 2)
                    o().InterstitialFailed(who), o().RewardedLoaded(who);
                else
                    o().InterstitialLoaded(who), o().RewardedFailed(who);
            }
        });
    for (int i = 0; i < 2000; ++i) {
        o().RequestInterstitial();
        o().RequestRewardedVideoAd();
        o().ShowInterstialAd();
        // Read once into a local, because another thread may change the state between the
        // comparisons.
        const ADS s = o().LoadedAd();
        EXPECT_TRUE(s == ADS::NONE || s == ADS::LOADING || IsAdNetwork(s));
    }
    stop = true;
    // The threads reach the orchestration through o(), so they must have ended before SetUp
    // replaces it.
    for (auto& th : sdk)
        th.join();

    // One watched video, its end reported by eight threads at once.
    SetUp();
    Plan({}, {V});
    o().RequestRewardedVideoAd(0);
    ASSERT_EQ(o().LoadedRewardedAd(), V);
    o().ShowRewardedVideoAd(RewardType_Trelvo::cash);
    std::vector<std::thread> enders;
    for (int t = 0; t < 8; ++t)
        enders.emplace_back([&] { o().OnRewardedVideoFinished(); });
    for (auto& th : enders)
        th.join();
    // Drained only after the joins, when every report has been made, so a second payout would
    // already be queued and counted.
    host.Drain();
    EXPECT_EQ(host.paid.size(), 1u);
}

} // namespace
