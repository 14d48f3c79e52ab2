#include "rewards/DailyBonusScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/ProgressKeys.h"
#include "rewards/RewardKeys.h"

#include <algorithm>
#include <limits>

using namespace engine;
using K = ProgressKeys;

namespace {
int Get(std::string_view key) {
    return Prefs::GetInt(key);
}
void Set(std::string_view key, int value) {
    Prefs::SetInt(key, value);
}
void Show(const Ref<GameObject>& go, bool show) {
    if (go) go->SetActive(show);
}
// A balance at the top of the 32-bit range stays there instead of wrapping negative.
void AddMoney(int coins) {
    const int64_t sum = int64_t(Get(K::TotalMoney)) + coins;
    Set(K::TotalMoney, int(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
}

// What today's check finds.
enum class Due { None, Next, Restart, AlreadyGranted };

// By whole days since the last claim: the next day continues the streak, a later one restarts it,
// the same day or an earlier one (a clock set back) grants nothing.
Due DueAfter(int64_t days) {
    return days < 1 ? Due::None : days == 1 ? Due::Next : Due::Restart;
}
} // namespace

int DailyBonusScript::CoinsForDay(int day) {
    return day < 1 ? 0 : 1000 * std::min(day, 7);
}

int64_t DailyBonusScript::Today() const {
    return Clock::DaysFromCivil(currentdate.year, currentdate.month, currentdate.day);
}

RectTransform* DailyBonusScript::Card(int day) const {
    const Ref<RectTransform>* cards[] = {&Day1, &Day2, &Day3, &Day4, &Day5, &Day6, &Day7};
    return cards[std::clamp(day, 1, 7) - 1]->get();
}

GameObject* DailyBonusScript::CheckMark(int day) const {
    const Ref<GameObject>* marks[] = {&Right1, &Right2, &Right3, &Right4,
                                      &Right5, &Right6, &Right7};
    return marks[std::clamp(day, 1, 7) - 1]->get();
}

void DailyBonusScript::Awake() {
    currentdate = Clock::UtcDateTime();
}

void DailyBonusScript::Start() {
    GiveDailyBonus();
}

void DailyBonusScript::GiveDailyBonus() {
    RewardKeys::MigrateCalendarDay();
    const int month = currentdate.month;
    const int day = currentdate.day;
    const int64_t today = Today();
    const int seenMonth = Get(K::MonthNumber);
    const bool claimedBefore = Get(K::TempForMonth) != 0;

    if (!claimedBefore) {
        Log::Info("FirstMonth");
        Set(K::MonthNumber, month);
        Set(K::ValueToAdd, Get(K::Previousvalue));
    }
    if (month < Get(K::MonthNumber)) {
        Log::Info("Dec Month");
        Set(K::MonthNumber, month);
    }
    if (Get(K::MonthNumber) < month) {
        Log::Info("NextMonth");
        Set(K::ValueToAdd, Get(K::Previousvalue) + Get(K::TotalDays) - 1);
        Set(K::MonthNumber, month);
    }
    Log::Info("DayNumber" + std::to_string(day));

    Due due = Due::None;
    bool reanchor = false;
    if (seenMonth != 0 && seenMonth != month) {
        // The day-of-month arithmetic cannot span a month end: count whole UTC days since the
        // last claim instead.
        if (!claimedBefore) {
            due = Due::Restart;
        } else {
            if (!Prefs::HasKey(RewardKeys::LastBonusDay)) {
                // A store from before `LastBonusDay`: the last claim was on day
                // TotalDays + Previousvalue - 1 of the month last seen.
                const int m = std::clamp(seenMonth, 1, 12);
                Set(RewardKeys::LastBonusDay,
                    int(Clock::DaysFromCivil(currentdate.year - (m > month ? 1 : 0), m,
                                             Get(K::TotalDays) + Get(K::Previousvalue) - 1)));
            }
            due = DueAfter(today - Get(RewardKeys::LastBonusDay));
        }
        reanchor = due != Due::None;
        if (!reanchor) Log::Info("DifferentDate" + std::to_string(Get(K::DifferentDate)));
    } else {
        if (Get(K::DifferentDate) == 0 && Get(K::Previousvalue) == 0) Set(K::TotalDays, day);
        const int different = day - Get(K::TotalDays);
        Set(K::DifferentDate, different);
        Log::Info("DifferentDate" + std::to_string(different));
        const int previous = Get(K::Previousvalue);
        due = different == previous ? Due::Next : different > previous ? Due::Restart : Due::None;
        // The whole days since the last claim decide where the day of the month cannot: a
        // year or more away in the same month, or a clock set back across a month.
        if (claimedBefore && Prefs::HasKey(RewardKeys::LastBonusDay)) {
            const Due byDays = DueAfter(today - Get(RewardKeys::LastBonusDay));
            if (byDays != due) {
                due = byDays;
                reanchor = due != Due::None;
            }
        }
    }
    if (reanchor) {
        // Anchor the count on today so that the day-of-month arithmetic holds again.
        Set(K::TotalDays, day);
        Set(K::DifferentDate, 0);
        Set(K::Previousvalue, 0);
        Log::Info("DifferentDate0");
    }
    // Today's coins were paid when the page first opened: reopening it pays nothing more.
    if (due != Due::None && Get(K::CallTheDailyBonus) != 0 &&
        Prefs::HasKey(RewardKeys::BonusPaidDay) && Get(RewardKeys::BonusPaidDay) == today)
        due = Due::AlreadyGranted;

    switch (due) {
    case Due::Next:
        Log::Info("NotSkippedDay");
        Set(K::CallTheDailyBonus, 1);
        Set(K::CurrentDayCount, Get(K::CurrentDayCount) + 1);
        Set(RewardKeys::BonusPaidDay, int(today));
        break;
    case Due::Restart:
        Log::Info("GoBackToOneAgainSkippedDay");
        Set(K::CurrentDayCount, 1);
        Set(K::CallTheDailyBonus, 1);
        Set(RewardKeys::BonusPaidDay, int(today));
        break;
    case Due::AlreadyGranted:
        Log::Info("Bonus already granted today");
        break;
    case Due::None:
        break;
    }

    if (Get(K::CallTheDailyBonus) == 0) {
        Log::Info("Dont Call The Bonus Page");
        Show(DailyBonusObj, false);
        Show(MenuObj, true);
        return;
    }

    const int d = Get(K::CurrentDayCount);
    const int card = std::clamp(d, 1, 7);
    if (DayText) DayText->text = d <= 7 ? std::string("Day 7") : "Day " + std::to_string(d);
    Log::Info("Call The Bonus Page");
    Show(DailyBonusObj, true);
    Show(MenuObj, false);
    if (RectTransform* c = Card(card)) {
        Transform* t = c->transform();
        if (t->parent()) t->SetSiblingIndex(t->parent()->childCount() - 1);
    }
    Log::Info(d <= 7 ? "Day" + std::to_string(d) : std::string("Day>7"));
    if (due == Due::Next || due == Due::Restart) AddMoney(CoinsForDay(d));
    if (card - 1 < int(TodayText.size()))
        Show(TodayText[card - 1], true);
    else
        Log::Error("DailyBonusScript: TodayText needs 7 entries (one today label per day card)");
    if (d == 6 && TodayClaimBtn) TodayClaimBtn->transform()->setLocalPosition({349, -178, 0});
    Log::Info("Call The Bonus Page");
    Log::Info("PReviousValue" + std::to_string(Get(K::Previousvalue)));
    Log::Info("MonthNumberPlayerPrefs" + std::to_string(Get(K::MonthNumber)));
}

void DailyBonusScript::DailyFunction(std::string Button) {
    if (Button != "ClaimBtn") return;
    const int count = Get(K::CurrentDayCount);
    Log::Info(std::to_string(count));
    const int d = std::clamp(count, 1, 7);
    if (GameObject* mark = CheckMark(d)) mark->SetActive(true);
    for (int i = 1; i < d; ++i)
        if (GameObject* mark = CheckMark(i)) mark->SetActive(false);
    Invoke("ClaimBtnAction", 1.8f);
}

void DailyBonusScript::ClaimBtnAction() {
    Show(DailyBonusObj, false);
    Show(MenuObj, true);
    const bool granted = Get(K::CallTheDailyBonus) != 0;
    Set(K::Previousvalue, Get(K::DifferentDate) + 1);
    Set(K::TempForMonth, 1);
    Set(K::CallTheDailyBonus, 0);
    // The day of the check that granted it: a claim made just after midnight still counts for
    // the day the page opened.
    if (granted) Set(RewardKeys::LastBonusDay, int(Today()));
}

ENGINE_REGISTER_TYPE(DailyBonusScript, engine::Behaviour) {
    type.field("DailyBonusObj", &DailyBonusScript::DailyBonusObj)
        .field("MenuObj", &DailyBonusScript::MenuObj)
        .property<std::string>(
            "currentdate",
            [](DailyBonusScript& s) {
                return Clock::FormatIso8601(Clock::FromDateTime(s.currentdate));
            },
            [](DailyBonusScript& s, const std::string& text) {
                double t = 0;
                if (Clock::ParseIso8601(text, t))
                    s.currentdate = Clock::ToDateTime(t);
                else
                    Log::Error("DailyBonusScript: currentdate \"" + text +
                               "\" is not a date-time; write it as 2027-01-05T12:00:00Z");
            })
        .field("TodayClaimBtn", &DailyBonusScript::TodayClaimBtn)
        .field("Day1", &DailyBonusScript::Day1)
        .field("Day2", &DailyBonusScript::Day2)
        .field("Day3", &DailyBonusScript::Day3)
        .field("Day4", &DailyBonusScript::Day4)
        .field("Day5", &DailyBonusScript::Day5)
        .field("Day6", &DailyBonusScript::Day6)
        .field("Day7", &DailyBonusScript::Day7)
        .field("Right1", &DailyBonusScript::Right1)
        .field("Right2", &DailyBonusScript::Right2)
        .field("Right3", &DailyBonusScript::Right3)
        .field("Right4", &DailyBonusScript::Right4)
        .field("Right5", &DailyBonusScript::Right5)
        .field("Right6", &DailyBonusScript::Right6)
        .field("Right7", &DailyBonusScript::Right7)
        .field("TodayText", &DailyBonusScript::TodayText)
        .field("DayText", &DailyBonusScript::DayText)
        .method("GiveDailyBonus", &DailyBonusScript::GiveDailyBonus)
        .method("DailyFunction", &DailyBonusScript::DailyFunction)
        .method("ClaimBtnAction", &DailyBonusScript::ClaimBtnAction);
}
