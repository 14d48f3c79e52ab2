// The daily check as a table, on the pure decision (no engine): stored state and today's UTC
// date in, streak day, coins paid and page shown out. Covers the in-month rules, the month changes
// counted in whole days (with and without `LastBonusDay`), a year away, a clock set back and
// reopened unclaimed pages.
#include "engine/core/Clock.h"
#include "rewards/DailyBonusDecision.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

using engine::Clock;

namespace {
// UTC day number in the unit of `LastBonusDay` and `BonusPaidDay`, so that neighbouring dates
// differ by 1 across month ends too: 1 February minus 31 January is 1.
int Day(int y, int m, int d) {
    return int(Clock::DaysFromCivil(y, m, d));
}

// Lets the table name its keys by their stored text. A misspelt name fails the test instead of
// dropping a value from the row unnoticed.
DailyBonusStore::Key KeyNamed(std::string_view name) {
    static const std::pair<const char*, DailyBonusStore::Key> keys[] = {
        {"MonthNumber", DailyBonusStore::MonthNumber},
        {"TempForMonth", DailyBonusStore::TempForMonth},
        {"ValueToAdd", DailyBonusStore::ValueToAdd},
        {"Previousvalue", DailyBonusStore::Previousvalue},
        {"TotalDays", DailyBonusStore::TotalDays},
        {"DifferentDate", DailyBonusStore::DifferentDate},
        {"CallTheDailyBonus", DailyBonusStore::CallTheDailyBonus},
        {"CurrentDayCount", DailyBonusStore::CurrentDayCount},
        {"LastBonusDay", DailyBonusStore::LastBonusDay},
        {"BonusPaidDay", DailyBonusStore::BonusPaidDay},
    };
    for (auto [n, k] : keys)
        if (name == n) return k;
    ADD_FAILURE() << "no stored key " << name;
    // ADD_FAILURE does not leave the function, so some key must be returned; the test has already
    // failed by then, and the row's other results mean nothing.
    return DailyBonusStore::MonthNumber;
}

// One row of the table: the stored state before the check, the date of the check and the results
// expected from it.
struct Case {
    const char* what;
    // An initializer_list does not own its pairs. They live as long as the table because the rows
    // are written directly in its initializer; a Case built in a helper function and returned
    // would refer to pairs that are gone.
    std::initializer_list<std::pair<const char*, int>> store;
    int y, m, d;
    // `dayCount` is compared with `CurrentDayCount` in the store after the check; `coins` is what
    // this one check pays, not a balance.
    int dayCount, coins;
    // Independent of the coins: a page reopened unclaimed on the day it was paid is shown with 0
    // coins.
    bool page;
};

TEST(DailyBonusCheck, StreakDayCoinsAndPageFromStoreAndDate) {
    // In the rows that hold `TotalDays`, `Previousvalue` and `LastBonusDay`, the last claim falls
    // on day `TotalDays` + `Previousvalue` - 1 of its month: 10 and 2 go with 11 May. Keep new
    // rows consistent with this. The rows for a store without `LastBonusDay` rest on the same sum:
    // 30 and 2 mean a claim on 31 January, so 1 February continues the streak from 2 to 3 and pays
    // 3000. For a page left unclaimed on 11 May, `DifferentDate` is 11 - 10 = 1.
    const Case cases[] = {
        {"first start", {}, 2027, 5, 10, 1, 1000, true},
        {"next day",
         {{"TotalDays", 10},
          {"Previousvalue", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 5},
          {"CurrentDayCount", 1},
          {"LastBonusDay", Day(2027, 5, 10)}},
         2027,
         5,
         11,
         2,
         2000,
         true},
        {"same day as the claim",
         {{"TotalDays", 10},
          {"Previousvalue", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 5},
          {"CurrentDayCount", 1},
          {"LastBonusDay", Day(2027, 5, 10)}},
         2027,
         5,
         10,
         1,
         0,
         false},
        {"a missed day",
         {{"TotalDays", 10},
          {"Previousvalue", 2},
          {"TempForMonth", 1},
          {"MonthNumber", 5},
          {"CurrentDayCount", 5},
          {"LastBonusDay", Day(2027, 5, 11)}},
         2027,
         5,
         13,
         1,
         1000,
         true},
        {"eighth day",
         {{"TotalDays", 1},
          {"Previousvalue", 7},
          {"TempForMonth", 1},
          {"MonthNumber", 5},
          {"CurrentDayCount", 7}},
         2027,
         5,
         8,
         8,
         7000,
         true},
        {"31 January to 1 February",
         {{"TotalDays", 31},
          {"Previousvalue", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 1},
          {"CurrentDayCount", 3},
          {"LastBonusDay", Day(2027, 1, 31)}},
         2027,
         2,
         1,
         4,
         4000,
         true},
        {"31 January to 2 February",
         {{"TotalDays", 31},
          {"Previousvalue", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 1},
          {"CurrentDayCount", 3},
          {"LastBonusDay", Day(2027, 1, 31)}},
         2027,
         2,
         2,
         1,
         1000,
         true},
        {"a year later in the same month",
         {{"TotalDays", 10},
          {"Previousvalue", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 1},
          {"CurrentDayCount", 3},
          {"LastBonusDay", Day(2027, 1, 10)}},
         2028,
         2,
         11,
         1,
         1000,
         true},
        {"store without LastBonusDay, next month",
         {{"TotalDays", 30},
          {"Previousvalue", 2},
          {"TempForMonth", 1},
          {"MonthNumber", 1},
          {"CurrentDayCount", 2}},
         2027,
         2,
         1,
         3,
         3000,
         true},
        {"store without LastBonusDay, New Year",
         {{"TotalDays", 31},
          {"Previousvalue", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 12},
          {"CurrentDayCount", 6}},
         2028,
         1,
         1,
         7,
         7000,
         true},
        {"clock set back into the previous month",
         {{"TotalDays", 1},
          {"Previousvalue", 3},
          {"TempForMonth", 1},
          {"MonthNumber", 2},
          {"CurrentDayCount", 3},
          {"LastBonusDay", Day(2027, 2, 3)}},
         2027,
         1,
         20,
         3,
         0,
         false},
        {"clock set back inside the month, after a backward month change",
         {{"TotalDays", 1},
          {"Previousvalue", 3},
          {"TempForMonth", 1},
          {"MonthNumber", 1},
          {"CurrentDayCount", 3},
          {"LastBonusDay", Day(2027, 2, 3)}},
         2027,
         1,
         21,
         3,
         0,
         false},
        {"a year later in the same month",
         {{"TotalDays", 10},
          {"Previousvalue", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 5},
          {"CurrentDayCount", 4},
          {"LastBonusDay", Day(2027, 5, 10)}},
         2028,
         5,
         11,
         1,
         1000,
         true},
        {"reopened unclaimed page",
         {{"TotalDays", 10},
          {"Previousvalue", 1},
          {"DifferentDate", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 5},
          {"CurrentDayCount", 2},
          {"CallTheDailyBonus", 1},
          {"LastBonusDay", Day(2027, 5, 10)},
          {"BonusPaidDay", Day(2027, 5, 11)}},
         2027,
         5,
         11,
         2,
         0,
         true},
        {"reopened unclaimed page after a missed day",
         {{"TotalDays", 10},
          {"Previousvalue", 1},
          {"DifferentDate", 3},
          {"TempForMonth", 1},
          {"MonthNumber", 5},
          {"CurrentDayCount", 1},
          {"CallTheDailyBonus", 1},
          {"LastBonusDay", Day(2027, 5, 10)},
          {"BonusPaidDay", Day(2027, 5, 13)}},
         2027,
         5,
         13,
         1,
         0,
         true},
        {"unclaimed page of yesterday",
         {{"TotalDays", 10},
          {"Previousvalue", 1},
          {"DifferentDate", 1},
          {"TempForMonth", 1},
          {"MonthNumber", 5},
          {"CurrentDayCount", 2},
          {"CallTheDailyBonus", 1},
          {"LastBonusDay", Day(2027, 5, 10)},
          {"BonusPaidDay", Day(2027, 5, 11)}},
         2027,
         5,
         12,
         1,
         1000,
         true},
        {"never claimed, next month",
         {{"TotalDays", 20}, {"MonthNumber", 1}, {"CurrentDayCount", 1}, {"CallTheDailyBonus", 1}},
         2027,
         2,
         5,
         1,
         1000,
         true},
    };

    for (const Case& c : cases) {
        // A fresh store for each row, since the check writes to it and one row's result must not
        // reach the next.
        DailyBonusStore store;
        for (auto [key, value] : c.store) {
            const DailyBonusStore::Key k = KeyNamed(key);
            store.value[k] = value;
            // Presence is set apart from the value, so a key that a row leaves out keeps the state
            // of a fresh store, which the rows without `LastBonusDay` depend on.
            store.stored[k] = true;
        }
        const DailyBonusDecision d = DecideDailyBonus(store, c.y, c.m, c.d);
        // Read from the store because the check updates it in place; coins and page come back in
        // the decision. The EXPECT checks let the remaining rows run after a mismatch.
        EXPECT_EQ(store.Get(DailyBonusStore::CurrentDayCount), c.dayCount) << c.what;
        EXPECT_EQ(d.coins, c.coins) << c.what;
        EXPECT_EQ(d.showPage, c.page) << c.what;
    }
}

// Carries one store through eight days of check, claim and second check, so each day starts from
// the state the code itself wrote rather than from a row made by hand.
TEST(DailyBonusCheck, ClaimingEveryDayAcrossAMonthEndPaysTheWholeStreakOnce) {
    DailyBonusStore store;
    int coins = 0;
    const double start = Clock::FromDateTime({2027, 1, 28, 12});
    for (int i = 0; i < 8; ++i) { // 28 January to 4 February
        // Steps of 86400 s move the UTC date on by exactly one day. Index 3 is 31 January and
        // index 4 is 1 February, so the fifth day of the streak is the first one after the month
        // change.
        const engine::DateTime t = Clock::ToDateTime(start + i * 86400.0);
        const DailyBonusDecision d = DecideDailyBonus(store, t.year, t.month, t.day);
        // Stops the test at once, because the later days build on this claim and their results
        // would only repeat the failure.
        ASSERT_TRUE(d.showPage) << "day " << i + 1;
        coins += d.coins;
        // Has to follow the decision and precede the next day's check: an unclaimed day breaks the
        // streak, as the table's row for yesterday's unclaimed page shows with day 1 and 1000
        // coins.
        RecordDailyBonusClaim(store, Clock::DaysFromCivil(t.year, t.month, t.day));
        // The menu opened again the same day pays nothing more.
        EXPECT_EQ(DecideDailyBonus(store, t.year, t.month, t.day).coins, 0) << "day " << i + 1;
    }
    // The count goes on to 8 while the payment stays at 7000, so the sum is 28000 for the first
    // seven days plus 7000, or 35000. It holds the first check of each day only; the second is
    // tested for 0 by itself.
    EXPECT_EQ(store.Get(DailyBonusStore::CurrentDayCount), 8);
    EXPECT_EQ(coins, 1000 + 2000 + 3000 + 4000 + 5000 + 6000 + 7000 + 7000);
}
} // namespace
