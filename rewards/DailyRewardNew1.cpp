/*
 * Keeps the reward calendar in the stored settings, with `totaldays` as the working copy of the
 * day. Start prepares the stored state, then dayCheck compares `PlayDate` with the local clock to
 * keep, advance or restart the day, and GiveGift loads the result into `totaldays`. The today
 * marker, the payment and the check mark all index their lists by `totaldays`, so they need
 * dayCheck to have run first. A claim sets `RewardClaimed`, which stays set until the day changes.
 */
#include "rewards/DailyRewardNew1.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "persistence/ProgressKeys.h"
#include "rewards/RewardKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;
using K = ProgressKeys;

int DailyRewardNew1::totaldays = 7;

namespace {
constexpr double kDay = 24.0 * 60.0 * 60.0;

// The entry for calendar day `day` (1-based), or null with a message naming the field.
template <class T> const T* Entry(const std::vector<T>& list, int day, const char* field) {
    // The returned pointer refers into the list itself, so it holds only while the list is not
    // resized.
    if (day >= 1 && day <= int(list.size())) return &list[day - 1];
    Log::Error(std::string("DailyRewardNew1: ") + field + " needs 7 entries (one per day); day " +
               std::to_string(day) + " has none");
    return nullptr;
}

void MoveTo(const Ref<Image>& what, const Ref<Image>* where) {
    // Skips the move when the marker is unset, when Entry found no entry, or when the entry refers
    // to nothing.
    if (what && where && *where) what->transform()->setPosition((*where)->transform()->position());
}
} // namespace

std::string DailyRewardNew1::FormatPlayDate(double localSeconds) {
    std::string s = Clock::FormatIso8601(std::floor(localSeconds)); // whole seconds suffice
    if (!s.empty() && s.back() == 'Z') s.pop_back();                // a local time carries no zone
    return s;
}

bool DailyRewardNew1::ParsePlayDate(const std::string& text, double& localSeconds) {
    // The search for an offset starts behind the ten characters of the date. "2027-01-05T23:59:58"
    // has no zone, so it gets a "Z" and reads back as the same local seconds that FormatPlayDate
    // was given.
    if (text.size() > 10 && text.back() != 'Z' && text.find('+', 10) == std::string::npos)
        return Clock::ParseIso8601(text + "Z", localSeconds);
    return Clock::ParseIso8601(text, localSeconds);
}

int DailyRewardNew1::StoredDay() {
    // The upper bound is 8 rather than 7 so that GiveGift can see the step past day 7; clamped to
    // 7, the calendar would stay on its last day.
    return std::clamp(Prefs::GetInt(RewardKeys::CalendarDay), 1, 8);
}

void DailyRewardNew1::Start() {
    // Must come before dayCheck, which can write `CalendarDay`: once that key exists the migration
    // does nothing and an older calendar's day would be lost.
    RewardKeys::MigrateCalendarDay();
    if (Prefs::GetInt(K::Dailyy7) <= 0) {
        Prefs::SetString(K::PlayDate, FormatPlayDate(Clock::LocalNow()));
        Prefs::SetInt(K::Dailyy7, 1);
        Prefs::SetInt(RewardKeys::CalendarDay, 1);
        Prefs::SetInt(K::RewardClaimed, 0);
    }
    dayCheck();
    MoveTo(today, Entry(TodayPos, totaldays, "TodayPos"));
}

void DailyRewardNew1::dayCheck() {
    const std::string stored = Prefs::GetString(K::PlayDate);
    const double now = Clock::LocalNow();
    double last = 0;
    const bool readable = ParsePlayDate(stored, last);
    Log::Info("LastDay: " + stored);
    Log::Info("CurrDay: " + FormatPlayDate(now));
    if (!readable) {
        // An unreadable start time cannot be measured from: begin a fresh day 1 now.
        Log::Warning("DailyRewardNew1: PlayDate \"" + stored +
                     "\" is not a date-time; the calendar starts again at day 1");
        // Two full days back gives a quotient of 2 below, which selects the restart branch.
        last = now - 2 * kDay;
    }
    difference = now - last;
    const double whole = std::trunc(difference / kDay);
    // 47 h 59 min truncates to 1 and 48 h to 2. Capping before the conversion keeps a huge gap out
    // of the int.
    const int days = whole > 2 ? 2 : int(whole); // a clock set back counts as under one day
    const bool claimed = Prefs::GetInt(K::RewardClaimed) == 1;
    if (days < 1) {
        Log::Info("today");
        gameObject()->SetActive(!claimed);
    } else if (days == 1) {
        Log::Info("New Reward!");
        Prefs::SetString(K::PlayDate, FormatPlayDate(now));
        totaldays = StoredDay();
        // Written unwrapped: after day 7 the store holds 8 until GiveGift turns it into 1.
        Prefs::SetInt(RewardKeys::CalendarDay, totaldays + 1);
        Prefs::SetInt(K::RewardClaimed, 0);
    } else {
        Prefs::SetInt(RewardKeys::CalendarDay, 1);
        Prefs::SetString(K::PlayDate, FormatPlayDate(now));
        Prefs::SetInt(K::RewardClaimed, 0);
        Log::Info("total days greater than 1");
    }
    Log::Info(std::to_string(Prefs::GetInt(RewardKeys::CalendarDay)));
    GiveGift();
}

void DailyRewardNew1::GiveGift() {
    totaldays = StoredDay();
    Log::Info(std::to_string(totaldays));
    if (totaldays > 7) {
        totaldays = 1;
        Prefs::SetInt(RewardKeys::CalendarDay, 1);
    }
    if (const Ref<Image>* pic = Entry(daytex, totaldays, "daytex"); pic && *pic)
        (*pic)->color.a = 1.0f;
}

void DailyRewardNew1::ClaimBtn() {
    if (isclaimClicked) return;
    isclaimClicked = true;
    // Each calendar day pays once, even if the panel is brought up again after the claim.
    if (Prefs::GetInt(K::RewardClaimed) == 1) return;
    // Marked as claimed before the amount is looked up, so a day without an entry pays 0 and still
    // counts as claimed.
    Prefs::SetInt(K::RewardClaimed, 1);
    const int* coins = Entry(totalcoinsadded, totaldays, "totalcoinsadded");
    const int amount = coins ? std::max(*coins, 0) : 0;
    const auto add = [amount](std::string_view key) {
        // Summed in 64 bits and capped: 2147483000 plus 1000 is stored as 2147483647 instead of
        // overflowing.
        const int64_t sum = int64_t(Prefs::GetInt(key)) + amount;
        Prefs::SetInt(key, int(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
    };
    add(K::totalcoins);
    add(K::TotalMoney);
    ShowPointsEarned();
}

void DailyRewardNew1::ShowPointsEarned() {
    MoveTo(checkMark, Entry(CheckPos, totaldays, "CheckPos"));
    // The method is given by name, so renaming Check means changing this text too.
    Invoke("Check", 2.0f);
}

void DailyRewardNew1::Check() {
    gameObject()->SetActive(false);
}

ENGINE_REGISTER_TYPE(DailyRewardNew1, engine::Behaviour) {
    type.field("daytex", &DailyRewardNew1::daytex)
        .field("TodayPos", &DailyRewardNew1::TodayPos)
        .field("CheckPos", &DailyRewardNew1::CheckPos)
        .field("isclaimClicked", &DailyRewardNew1::isclaimClicked)
        .field("today", &DailyRewardNew1::today)
        .field("checkMark", &DailyRewardNew1::checkMark)
        .field("totaldays", &DailyRewardNew1::totaldays)
        .field("totalcoinsadded", &DailyRewardNew1::totalcoinsadded)
        .field("difference", &DailyRewardNew1::difference)
        .method("ClaimBtn", &DailyRewardNew1::ClaimBtn)
        .method("ShowPointsEarned", &DailyRewardNew1::ShowPointsEarned)
        .method("Check", &DailyRewardNew1::Check)
        .method("dayCheck", &DailyRewardNew1::dayCheck)
        .method("GiveGift", &DailyRewardNew1::GiveGift);
}
