// Shared set-ups of the front-end screen tests (pictures and layout): the states a screen is
// opened in, so both tests look at the same screens.
#pragma once

#include "engine/core/Clock.h"
#include "engine/prefs/Prefs.h"
#include "levelrun/TrainController.h"

#include <utility>

namespace screentest {

/// A fixed day (2027-03-10, UTC) on which the daily bonus and the reward calendar are already
/// claimed, so the menu opens without their pages. The caller resets the clock afterwards.
inline void ClaimedRewardsDay() {
    using engine::Clock;
    Clock::SetSimulated(true);
    double t = 0;
    Clock::ParseIso8601("2027-03-10T12:00:00Z", t);
    Clock::SetUtc(t);
    Clock::SetLocalOffsetMinutes(0);
    for (auto [key, value] : {std::pair{"TempForMonth", 1},
                              {"MonthNumber", 3},
                              {"TotalDays", 10},
                              {"Previousvalue", 1},
                              {"Dailyy7", 1},
                              {"CalendarDay", 1},
                              {"RewardClaimed", 1}})
        engine::Prefs::SetInt(key, value);
    engine::Prefs::SetString("PlayDate", "2027-03-10T12:00:00");
}

/// Gives the running level's controller the result the result screens show: level 3, two
/// stars, 900 XP. Returns that controller, or null when no level controller is running.
inline TrainController* SetLevelThreeResult() {
    TrainController* run = TrainController::instance.live();
    if (!run) return nullptr;
    run->CurLevel = 3;
    run->LevelStars = 2;
    run->TotalXP = 900;
    return run;
}

} // namespace screentest
