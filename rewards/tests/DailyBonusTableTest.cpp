// The daily check as a table: stored state and today's UTC date in, streak day, coins paid and
// page shown out. Covers the in-month rules, the month changes counted in whole days (with and
// without `LastBonusDay`), a year away, a clock set back and reopened unclaimed pages.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/prefs/Prefs.h"
#include "rewards/DailyBonusScript.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

using engine::Clock;
using engine::GameObject;
using engine::Prefs;

namespace {
int Day(int y, int m, int d) {
    return int(Clock::DaysFromCivil(y, m, d));
}

struct Case {
    const char* what;
    std::initializer_list<std::pair<const char*, int>> store;
    int y, m, d;
    int dayCount, coins;
    bool page;
};

TEST(DailyBonusCheck, StreakDayCoinsAndPageFromStoreAndDate) {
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

    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
    static const enginetest::TempFolder data("rewards-tests");
    cfg.dataDir = data.str();
    ASSERT_TRUE(engine::Engine::Init(cfg));
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        for (auto [key, value] : c.store)
            Prefs::SetInt(key, value);
        GameObject* page = GameObject::Create("Page");
        GameObject* menu = GameObject::Create("Menu");
        GameObject* host = GameObject::Create("DailyBonus");
        auto* bonus = host->AddComponent<DailyBonusScript>();
        bonus->DailyBonusObj = page;
        bonus->MenuObj = menu;
        bonus->currentdate = Clock::ToDateTime(Clock::FromDateTime({c.y, c.m, c.d, 12}));
        bonus->GiveDailyBonus();
        EXPECT_EQ(Prefs::GetInt("CurrentDayCount"), c.dayCount) << c.what;
        EXPECT_EQ(Prefs::GetInt("TotalMoney"), c.coins) << c.what;
        EXPECT_EQ(page->activeSelf(), c.page) << c.what;
        EXPECT_EQ(menu->activeSelf(), !c.page) << c.what;
        engine::Destroy(host);
        engine::Destroy(page);
        engine::Destroy(menu);
    }
    engine::Engine::Shutdown();
}
} // namespace
