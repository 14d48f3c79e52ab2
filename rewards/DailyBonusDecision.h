#pragma once
// The daily bonus's decision, apart from the engine: from the stored values the check reads and
// today's UTC date, whether a bonus is due (the streak goes on, starts again, or today's was
// already paid), the stored values it leaves, the coins it pays and the log lines it writes.
// DailyBonusScript reads the store, calls DecideDailyBonus, writes back what it set and shows
// the page; tests call it directly. The rules are in docs/rewards.md.
#include <cstdint>
#include <string>
#include <vector>

/// The stored values of the daily check, each with whether it is stored at all.
struct DailyBonusStore {
    enum Key {
        MonthNumber,
        TempForMonth,
        ValueToAdd,
        Previousvalue,
        TotalDays,
        DifferentDate,
        CallTheDailyBonus,
        CurrentDayCount,
        LastBonusDay, // a UTC day number (Clock::DaysFromCivil)
        BonusPaidDay, // likewise
        kKeys
    };
    int value[kKeys] = {};
    bool stored[kKeys] = {};
    bool written[kKeys] = {}; // set by the decision: the keys to write back

    int Get(Key k) const { return value[k]; }
    bool Has(Key k) const { return stored[k]; }
    void Set(Key k, int v) {
        value[k] = v;
        stored[k] = written[k] = true;
    }
};

enum class DailyBonusDue {
    None,           // nothing today
    Next,           // the streak goes on by a day
    Restart,        // a day was missed: the streak starts again at day 1
    AlreadyGranted, // today's bonus was paid when the page first opened
};

struct DailyBonusDecision {
    DailyBonusDue due = DailyBonusDue::None;
    /// The daily-bonus page shows (the stored `CallTheDailyBonus` is set).
    bool showPage = false;
    /// Coins to pay now: the streak day's, when due Next or Restart.
    int coins = 0;
    /// The lines of the check's log, in order.
    std::vector<std::string> log;
};

/// Coins paid on streak day `day`: 1000 × day up to 7000; 0 for a day below 1.
int DailyBonusCoins(int day);
/// Today's check on `store` (changed in place, `written` marking what changed) for the UTC
/// date `year`-`month`-`day`.
DailyBonusDecision DecideDailyBonus(DailyBonusStore& store, int year, int month, int day);
/// The claim button's record, `today` being the UTC day number of the check that granted it.
void RecordDailyBonusClaim(DailyBonusStore& store, int64_t today);
