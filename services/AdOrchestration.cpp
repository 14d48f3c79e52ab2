/*
 * Drives both advert kinds through one set of lane functions. Request picks the starting entry,
 * Ask calls that entry's adapter, and the answer comes back through Loaded or Failed, where
 * NextAfterFailure chooses the entry to try next. Tick feeds overdue requests into Failed, and
 * showing an advert frees the lane for another request. The private lane helpers take no lock
 * themselves: they rely on the public caller holding mu_, which is recursive because an adapter
 * may report while Ask is still calling it.
 */
#include "services/AdOrchestration.h"

#include "engine/core/Log.h"
#include "services/AdNetworkAdapter.h"

#include <string>

using engine::Log;

namespace {
// Formats codes for the log: networks 2, 1 and 4 give "[2, 1, 4]", an empty list "[]".
std::string ListText(const std::vector<ADS>& list) {
    std::string s = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(static_cast<int>(list[i]));
    }
    return s + "]";
}
} // namespace

AdOrchestration::AdOrchestration(AdHost& host) : host_(host) {
    // Each lane points at its static position, so rotation carries on when another orchestration
    // object is created.
    inter_.rotation = &RotationInterstitialAdsPreference;
    reward_.rewarded = true;
    reward_.rotation = &RotationRewardedAdsPreference;
}

// Being static, this cannot take mu_, so call it while no request or level-failed moment is
// running.
void AdOrchestration::ResetRunState() {
    RotationInterstitialAdsPreference = -1;
    RotationRewardedAdsPreference = -1;
    LevelFailCount = 0;
}

void AdOrchestration::Configure(const AdPlan& plan) {
    std::lock_guard lock(mu_);
    plan_ = plan;
    configured_ = true;
    lastShown_ = plan.AdToAdDelay;
}

// A request may be under way while the lists change. The lane keeps its index, which is why later
// reads of the list check it against the current size.
void AdOrchestration::UpdatePlan(const AdPlan& plan) {
    std::lock_guard lock(mu_);
    plan_ = plan;
    configured_ = true;
}

bool AdOrchestration::configured() const {
    std::lock_guard lock(mu_);
    return configured_;
}

AdPlan AdOrchestration::plan() const {
    std::lock_guard lock(mu_);
    return plan_;
}

void AdOrchestration::SetAdapter(AdNetworkAdapter* adapter, ADS network) {
    // Codes index the seven-slot array directly, so slot 0 stays unused and anything outside 1-6
    // must be turned away here.
    if (!IsAdNetwork(network)) return;
    std::lock_guard lock(mu_);
    adapters_[static_cast<int>(network)] = adapter;
}

AdNetworkAdapter* AdOrchestration::adapter(ADS network) const {
    if (!IsAdNetwork(network)) return nullptr;
    std::lock_guard lock(mu_);
    return adapters_[static_cast<int>(network)];
}

void AdOrchestration::setInternetAvailable(bool on) {
    std::lock_guard lock(mu_);
    internet_ = on;
}

bool AdOrchestration::isInternetAvailable() const {
    std::lock_guard lock(mu_);
    return internet_;
}

// ---- lanes -------------------------------------------------------------------------------------

const std::vector<ADS>& AdOrchestration::List(const Lane& l) const {
    return l.rewarded ? plan_.RewardVideoAds : plan_.InterstitialAds;
}

ADSHOWINGTYPE AdOrchestration::ShowingType(const Lane& l) const {
    return l.rewarded ? plan_.RewardedAdsShowingType : plan_.InterstitialAdsShowingType;
}

int AdOrchestration::BackupCount(const Lane& l) const {
    return l.rewarded ? plan_.BackupRotationalRewardedAdsCount
                      : plan_.BackupRotationalInterstitialAdsCount;
}

const char* AdOrchestration::Kind(const Lane& l) const {
    return l.rewarded ? "rewarded video" : "interstitial";
}

// Yields NONE when a changed list no longer reaches the index. Tick passes this same value to
// Failed, so the comparison there still matches and an overdue request can end even though its
// entry is gone.
ADS AdOrchestration::CurrentEntry(const Lane& l) const {
    const auto& list = List(l);
    if (l.index < 0 || l.index >= static_cast<int>(list.size())) return ADS::NONE;
    return list[l.index];
}

void AdOrchestration::Request(Lane& l) {
    if (ShowingType(l) == ADSHOWINGTYPE::NORMAL) {
        Request(l, 0);
        return;
    }
    // Rotation step: the position advances even when the request below is ignored.
    int& pref = *l.rotation;
    // Positions start at -1, so the first request asks entry 0. With three entries and no
    // failures, ROTATIONAL starts at 0, 1, 2, then 0 again.
    pref += 1;
    if (ShowingType(l) == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
        // Counts entries tried in this pass, including the first. Starts rotate only among the
        // leading BackupCount entries: with a count of 2 and four entries they alternate 0, 1, 0,
        // 1 unless failover moves the position, and entries 2 and 3 serve as backups.
        l.backupInGame = 1;
        if (pref >= BackupCount(l)) pref = 0;
    }
    // An empty list also ends up at 0, which Ask then rejects as out of range, leaving the lane at
    // NONE.
    if (pref >= static_cast<int>(List(l).size())) pref = 0;
    Request(l, pref);
}

void AdOrchestration::Request(Lane& l, int index) {
    // Only the rewarded lane needs the network here; interstitials check it when they are shown.
    if (l.rewarded && !internet_) return;
    // A lane that is loading or already holds a ready advert keeps it; the new request is dropped
    // without a report.
    if (l.state != ADS::NEWREQUEST && l.state != ADS::NONE) return;
    l.state = ADS::LOADING;
    l.asked = 0;
    Ask(l, index);
}

// Asks entry `index` and, while entries fail inside the request itself (or name no network),
// the next ones, until one is waiting for its network, one is ready, or the pass is over.
void AdOrchestration::Ask(Lane& l, int index) {
    for (;;) {
        const auto& list = List(l);
        // Covers an empty list and an index given by the caller, such as 5 with three entries. No
        // adapter is called and the lane is free again.
        if (index < 0 || index >= static_cast<int>(list.size())) {
            l.state = ADS::NONE;
            return;
        }
        l.index = index;
        // Skipped entries count too, otherwise a list naming no usable network would loop forever.
        ++l.asked;
        const ADS code = list[index];
        AdNetworkAdapter* a = IsAdNetwork(code) ? adapters_[static_cast<int>(code)] : nullptr;
        if (a) {
            // Taken from the clock of the latest Tick, so the time-out compares two values of the
            // same clock.
            l.askedAt = now_;
            // Both flags must be set before the call, since the adapter may fail inside it. Failed
            // then only sets syncFailed, and this loop does the advancing.
            l.inRequest = true;
            l.syncFailed = false;
            if (l.rewarded)
                a->RequestRewardedVideo();
            else
                a->RequestInterstitial(AdRequestPage::Game_Page);
            l.inRequest = false;
            // No failure during the call means the advert is ready or its answer is still to come;
            // a later failure enters through Failed.
            if (!l.syncFailed) return;
        } else {
            Log::Warning(std::string(l.rewarded ? "RewardVideoAds" : "InterstitialAds") +
                         " entry " + std::to_string(index) + " (code " +
                         std::to_string(static_cast<int>(code)) + ") " +
                         (IsAdNetwork(code) ? "names a network this build does not serve"
                                            : "names no advertising network (use 1 to 6)") +
                         "; skipped");
        }
        if (!NextAfterFailure(l, index)) return;
    }
}

// The failover step; false (state NONE) once every entry of the list was asked in this pass.
bool AdOrchestration::NextAfterFailure(Lane& l, int& next) {
    const auto& list = List(l);
    const int n = static_cast<int>(list.size());
    // The limit is on entries asked, not on the index, because a pass may start mid-list: starting
    // at 2 of three entries asks 2, 0, 1 and stops.
    if (l.asked >= n) {
        l.state = ADS::NONE;
        Log::Info(std::string("No ") + Kind(l) + " advert: each network of " + ListText(list) +
                  " was asked once and none filled");
        return false;
    }
    l.state = ADS::NEWREQUEST;
    int idx = l.index + 1;
    // Tries the remaining rotating entries before the backups. With b = 2, n = 4 and a start at
    // entry 1, g is 1 and idx becomes 2, which equals b while g < b, so entry 0 is next. When that
    // fails g equals b, so idx jumps to 2 instead of returning to 1, and entry 3 follows. The
    // order is 1, 0, 2, 3.
    if (ShowingType(l) == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
        const int b = BackupCount(l);
        int& g = l.backupInGame;
        if (idx == b && g < b)
            idx = 0;
        else if (g == b)
            idx = b;
        g = (g == n) ? 1 : g + 1;
    }
    // Wraps past the end, then stores the position so the next rotation request continues after
    // the entry that was reached. If entry 0 fails and entry 1 fills, the next ROTATIONAL request
    // starts at 2.
    if (idx >= n || idx < 0) idx = 0;
    *l.rotation = idx;
    l.state = ADS::LOADING;
    next = idx;
    return true;
}

void AdOrchestration::Loaded(Lane& l, ADS network) {
    // Both conditions matter: after a time-out the lane may be loading from a different network,
    // and a late answer must not mark that one ready.
    if (l.state == ADS::LOADING && CurrentEntry(l) == network) {
        l.state = network;
        return;
    }
    Log::Info(std::string("Ignored a ") + Kind(l) + " ready report from " + AdsName(network) +
              ": it was not the network being asked");
}

void AdOrchestration::Failed(Lane& l, ADS network, const char* why) {
    if (l.state != ADS::LOADING || CurrentEntry(l) != network) {
        Log::Info(std::string("Ignored a ") + Kind(l) + " failure from " + AdsName(network) +
                  ": it was not the network being asked");
        return;
    }
    // Only time-outs pass a reason; adapter reports pass null and add no line here.
    if (why) Log::Info(std::string(Kind(l)) + " request to " + AdsName(network) + " " + why);
    // Reached on the thread that is inside Ask, as other threads wait for mu_. Advancing from here
    // would nest one Ask per failing entry.
    if (l.inRequest) {
        l.syncFailed = true; // Ask's loop moves on once the adapter's call returns
        return;
    }
    int next = 0;
    if (NextAfterFailure(l, next)) Ask(l, next);
}

// ---- interstitials ----------------------------------------------------------------------------

void AdOrchestration::RequestInterstitial() {
    std::lock_guard lock(mu_);
    Request(inter_);
}

void AdOrchestration::RequestInterstitial(int index) {
    std::lock_guard lock(mu_);
    Request(inter_, index);
}

bool AdOrchestration::ShowInterstialAd() {
    std::lock_guard lock(mu_);
    if (!internet_) return false;
    bool shown = false;
    if (IsAdNetwork(inter_.state))
        if (AdNetworkAdapter* a = adapters_[static_cast<int>(inter_.state)])
            shown = a->ShowInterstitialIfReady();
    // The ready state is used up even if nothing was shown, because Request would ignore further
    // calls while it stood. LOADING is kept so that the answer still matches its request.
    if (inter_.state != ADS::LOADING) inter_.state = ADS::NONE;
    return shown;
}

void AdOrchestration::InterstitialLoaded(ADS network) {
    std::lock_guard lock(mu_);
    Loaded(inter_, network);
}

void AdOrchestration::InterstitialFailed(ADS network) {
    std::lock_guard lock(mu_);
    Failed(inter_, network, nullptr);
}

bool AdOrchestration::LevelFailedMoment() {
    std::lock_guard lock(mu_);
    bool show = true;
    // The count is even on the first, third and fifth failure (0, 2, 4), so those show. It also
    // grows while alternation is off or no plan is set.
    if (configured_ && plan_.isalterAds) {
        show = LevelFailCount % 2 == 0;
        if (show) Log::Info("Level Failed Ad Called");
    }
    ++LevelFailCount;
    return show;
}

void AdOrchestration::ResetAdToAdDelay() {
    std::lock_guard lock(mu_);
    lastShown_ = 0;
}

bool AdOrchestration::AdToAdDelayPassed() const {
    std::lock_guard lock(mu_);
    // Strictly greater: with a delay of 30, exactly 30 does not pass, but 30.02 does. Even a delay
    // of 0 needs one Tick after a load.
    return lastShown_ > plan_.AdToAdDelay;
}

// ---- rewarded videos ----------------------------------------------------------------------------

void AdOrchestration::RequestRewardedVideoAd() {
    std::lock_guard lock(mu_);
    Request(reward_);
}

void AdOrchestration::RequestRewardedVideoAd(int index) {
    std::lock_guard lock(mu_);
    Request(reward_, index);
}

void AdOrchestration::RewardedLoaded(ADS network) {
    std::lock_guard lock(mu_);
    Loaded(reward_, network);
}

void AdOrchestration::RewardedFailed(ADS network) {
    std::lock_guard lock(mu_);
    Failed(reward_, network, nullptr);
}

void AdOrchestration::ShowRewardedVideoAd(RewardType_Trelvo placement) {
    std::lock_guard lock(mu_);
    if (!internet_) {
        host_.Toast("Network Not Available");
        return;
    }
    if (reward_.state == ADS::NONE || reward_.state == ADS::LOADING ||
        reward_.state == ADS::NEWREQUEST) {
        host_.Toast("No Ads please try later...");
        host_.NoRewardedVideoAdsFound();
        return;
    }
    placement_ = placement;
    const auto& list = plan_.RewardVideoAds;
    rewardedVideoAdsCount_ = static_cast<int>(list.size());
    // The list may have become shorter since the advert was loaded, so the index is checked before
    // use.
    if (reward_.index < 0 || reward_.index >= rewardedVideoAdsCount_) return;
    const ADS code = list[reward_.index];
    if (AdNetworkAdapter* a = IsAdNetwork(code) ? adapters_[static_cast<int>(code)] : nullptr) {
        pending_ = placement; // armed before the show: a network may finish synchronously
        a->ShowRewardedVideo();
    }
    // Frees the lane for the next request. A close callback on another thread waits for mu_ and so
    // finds NONE here.
    if (reward_.state != ADS::LOADING) reward_.state = ADS::NONE;
}

void AdOrchestration::OnRewardedVideoFinished() {
    std::lock_guard lock(mu_);
    if (!pending_) {
        Log::Info("Rewarded video reported finished with no reward pending: nothing more is paid");
        return;
    }
    // Taken and cleared under one lock, so of two racing reports only one gets the reward. The
    // value is copied because the queued payout may run after another show has armed a new one.
    const RewardType_Trelvo p = *pending_;
    pending_.reset();
    AdHost* host = &host_;
    host_.RunOnMainThread([host, p] { host->RewardedVideoFinished(p); });
}

void AdOrchestration::OnRewardVideoMiddleClosed() {
    {
        std::lock_guard lock(mu_);
        pending_.reset();
    }
    host_.RewardVideoMiddleClosed();
}

// ---- per frame
// ------------------------------------------------------------------------------------

void AdOrchestration::Tick(float frameSeconds, double now) {
    std::lock_guard lock(mu_);
    lastShown_ += frameSeconds;
    // Must precede the loop: a time-out asks the next entry at once and stamps it with now_,
    // giving it a full period of its own. With the default 20 s, three silent networks take just
    // over 60 s to give up.
    now_ = now;
    for (Lane* l : {&inter_, &reward_}) {
        if (l->state != ADS::LOADING || l->inRequest) continue;
        if (now - l->askedAt <= requestTimeOut) continue;
        // The temporary string lives until this whole call returns, so the pointer stays valid
        // while Failed logs it.
        Failed(
            *l, CurrentEntry(*l),
            ("timed out after " + std::to_string(static_cast<int>(requestTimeOut)) + " s").c_str());
    }
}

// ---- state
// ------------------------------------------------------------------------------------------

ADS AdOrchestration::LoadedAd() const {
    std::lock_guard lock(mu_);
    return inter_.state;
}
ADS AdOrchestration::LoadedRewardedAd() const {
    std::lock_guard lock(mu_);
    return reward_.state;
}
// The entry asked last; it keeps its value after the pass ends or the advert is shown.
int AdOrchestration::RequestInterstitialIndex() const {
    std::lock_guard lock(mu_);
    return inter_.index;
}
int AdOrchestration::RewardedVideoAdIndex() const {
    std::lock_guard lock(mu_);
    return reward_.index;
}
int AdOrchestration::BackupRotationalInterstitialAdsCountInGame() const {
    std::lock_guard lock(mu_);
    return inter_.backupInGame;
}
int AdOrchestration::BackupRotationalRewardedAdsCountInGame() const {
    std::lock_guard lock(mu_);
    return reward_.backupInGame;
}
// List size as of the last show attempt that found an advert ready, not the size of the current
// plan.
int AdOrchestration::RewardedVideoAdsCount() const {
    std::lock_guard lock(mu_);
    return rewardedVideoAdsCount_;
}
// Stays set after the payout, so use rewardPending to learn whether a reward is still open.
RewardType_Trelvo AdOrchestration::RewardPlacement() const {
    std::lock_guard lock(mu_);
    return placement_;
}
float AdOrchestration::lastShown() const {
    std::lock_guard lock(mu_);
    return lastShown_;
}
void AdOrchestration::setLastShown(float s) {
    std::lock_guard lock(mu_);
    lastShown_ = s;
}
bool AdOrchestration::rewardPending() const {
    std::lock_guard lock(mu_);
    return pending_.has_value();
}
