#pragma once
// The stored keys that the daily bonus and the reward calendar add to the documented ones, and
// the one-time move of the calendar's day out of the key `TotalDays`.
//
// `TotalDays` stays the daily bonus's anchor day (its arithmetic and every stored streak depend
// on it); the calendar keeps its day 1 to 7 under `CalendarDay` instead, so the two can run in
// the same menu. `LastBonusDay` records the UTC day of the last claimed daily bonus, so that a
// streak carries across month ends by whole days; `BonusPaidDay` the day of the last payment.
// See docs/rewards.md.
#include <cstdint>
#include <string_view>

/// Reward keys of their own and the calendar-day migration (static; no state).
class RewardKeys {
  public:
    /// int: UTC day number (days since 1970-01-01) of the day whose daily bonus was last claimed.
    static constexpr std::string_view LastBonusDay = "LastBonusDay";
    /// int: UTC day number on which the daily bonus was last paid (a page reopened that day while
    /// unclaimed pays nothing more).
    static constexpr std::string_view BonusPaidDay = "BonusPaidDay";
    /// int: the reward calendar's current day, 1 to 7 (8 for a moment before it wraps).
    static constexpr std::string_view CalendarDay = "CalendarDay";

    /// Gives a calendar set up by an older build (day kept in `TotalDays`) its own key once:
    /// the old value when the daily bonus never ran on this store (so `TotalDays` is the
    /// calendar's), else day 1. No-op when `CalendarDay` exists or the calendar was never set
    /// up. Both reward components call it before they touch their keys.
    static void MigrateCalendarDay();

  private:
    RewardKeys() = delete;
};
