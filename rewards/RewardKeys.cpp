#include "rewards/RewardKeys.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "persistence/ProgressKeys.h"

using engine::Prefs;

void RewardKeys::MigrateCalendarDay() {
    if (Prefs::HasKey(CalendarDay) || Prefs::GetInt(ProgressKeys::Dailyy7) <= 0) return;
    // The daily bonus writes `MonthNumber` at every check, so without it `TotalDays` can only
    // have been written by the calendar.
    const int old = Prefs::GetInt(ProgressKeys::TotalDays);
    const bool calendarsOwn = !Prefs::HasKey(ProgressKeys::MonthNumber) && old >= 1 && old <= 8;
    Prefs::SetInt(CalendarDay, calendarsOwn ? old : 1);
    engine::Log::Info(calendarsOwn ? "Reward calendar day moved to CalendarDay"
                                   : "Reward calendar day restarts at 1 under CalendarDay");
}
