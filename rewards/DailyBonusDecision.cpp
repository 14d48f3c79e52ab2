#include "rewards/DailyBonusDecision.h"

#include "engine/core/Clock.h"

#include <algorithm>

using S = DailyBonusStore;
using Due = DailyBonusDue;

namespace {
// By whole days since the last claim: the next day continues the streak, a later one restarts it,
// the same day or an earlier one (a clock set back) grants nothing.
Due DueAfter(int64_t days) {
    return days < 1 ? Due::None : days == 1 ? Due::Next : Due::Restart;
}

// Whether a bonus is due today, re-anchoring the day-of-month count when it cannot tell.
Due DueToday(S& s, int year, int month, int day, int64_t today, int seenMonth, bool claimedBefore,
             std::vector<std::string>& log) {
    Due due = Due::None;
    bool reanchor = false;
    if (seenMonth != 0 && seenMonth != month) {
        // The day-of-month arithmetic cannot span a month end: count whole UTC days since the
        // last claim instead.
        if (!claimedBefore) {
            due = Due::Restart;
        } else {
            if (!s.Has(S::LastBonusDay)) {
                // A store from before `LastBonusDay`: the last claim was on day
                // TotalDays + Previousvalue - 1 of the month last seen.
                const int m = std::clamp(seenMonth, 1, 12);
                s.Set(S::LastBonusDay, int(engine::Clock::DaysFromCivil(
                                           year - (m > month ? 1 : 0), m,
                                           s.Get(S::TotalDays) + s.Get(S::Previousvalue) - 1)));
            }
            due = DueAfter(today - s.Get(S::LastBonusDay));
        }
        reanchor = due != Due::None;
        if (!reanchor) log.push_back("DifferentDate" + std::to_string(s.Get(S::DifferentDate)));
    } else {
        if (s.Get(S::DifferentDate) == 0 && s.Get(S::Previousvalue) == 0) s.Set(S::TotalDays, day);
        const int different = day - s.Get(S::TotalDays);
        s.Set(S::DifferentDate, different);
        log.push_back("DifferentDate" + std::to_string(different));
        const int previous = s.Get(S::Previousvalue);
        due = different == previous ? Due::Next : different > previous ? Due::Restart : Due::None;
        // The whole days since the last claim decide where the day of the month cannot: a
        // year or more away in the same month, or a clock set back across a month.
        if (claimedBefore && s.Has(S::LastBonusDay)) {
            const Due byDays = DueAfter(today - s.Get(S::LastBonusDay));
            if (byDays != due) {
                due = byDays;
                reanchor = due != Due::None;
            }
        }
    }
    if (reanchor) {
        // Anchor the count on today so that the day-of-month arithmetic holds again.
        s.Set(S::TotalDays, day);
        s.Set(S::DifferentDate, 0);
        s.Set(S::Previousvalue, 0);
        log.push_back("DifferentDate0");
    }
    return due;
}
} // namespace

int DailyBonusCoins(int day) {
    return day < 1 ? 0 : 1000 * std::min(day, 7);
}

DailyBonusDecision DecideDailyBonus(S& s, int year, int month, int day) {
    DailyBonusDecision out;
    const int64_t today = engine::Clock::DaysFromCivil(year, month, day);
    const int seenMonth = s.Get(S::MonthNumber);
    const bool claimedBefore = s.Get(S::TempForMonth) != 0;

    if (!claimedBefore) {
        out.log.push_back("FirstMonth");
        s.Set(S::MonthNumber, month);
        s.Set(S::ValueToAdd, s.Get(S::Previousvalue));
    }
    if (month < s.Get(S::MonthNumber)) {
        out.log.push_back("Dec Month");
        s.Set(S::MonthNumber, month);
    }
    if (s.Get(S::MonthNumber) < month) {
        out.log.push_back("NextMonth");
        s.Set(S::ValueToAdd, s.Get(S::Previousvalue) + s.Get(S::TotalDays) - 1);
        s.Set(S::MonthNumber, month);
    }
    out.log.push_back("DayNumber" + std::to_string(day));

    Due due = DueToday(s, year, month, day, today, seenMonth, claimedBefore, out.log);
    // Today's coins were paid when the page first opened: reopening it pays nothing more.
    if (due != Due::None && s.Get(S::CallTheDailyBonus) != 0 && s.Has(S::BonusPaidDay) &&
        s.Get(S::BonusPaidDay) == today)
        due = Due::AlreadyGranted;

    switch (due) {
    case Due::Next:
        out.log.push_back("NotSkippedDay");
        s.Set(S::CallTheDailyBonus, 1);
        s.Set(S::CurrentDayCount, s.Get(S::CurrentDayCount) + 1);
        s.Set(S::BonusPaidDay, int(today));
        break;
    case Due::Restart:
        out.log.push_back("GoBackToOneAgainSkippedDay");
        s.Set(S::CurrentDayCount, 1);
        s.Set(S::CallTheDailyBonus, 1);
        s.Set(S::BonusPaidDay, int(today));
        break;
    case Due::AlreadyGranted:
        out.log.push_back("Bonus already granted today");
        break;
    case Due::None:
        break;
    }
    out.due = due;
    out.showPage = s.Get(S::CallTheDailyBonus) != 0;
    if (due == Due::Next || due == Due::Restart)
        out.coins = DailyBonusCoins(s.Get(S::CurrentDayCount));
    return out;
}

void RecordDailyBonusClaim(S& s, int64_t today) {
    const bool granted = s.Get(S::CallTheDailyBonus) != 0;
    s.Set(S::Previousvalue, s.Get(S::DifferentDate) + 1);
    s.Set(S::TempForMonth, 1);
    s.Set(S::CallTheDailyBonus, 0);
    // The day of the check that granted it: a claim made just after midnight still counts for
    // the day the page opened.
    if (granted) s.Set(S::LastBonusDay, int(today));
}
