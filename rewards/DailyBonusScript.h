#pragma once
// The daily bonus of the main menu: a streak of calendar days (UTC) paying 1000 coins on its
// first day, 2000 on the second and so on up to 7000 on the seventh and every later day. The
// check runs each time the menu starts; the coins are paid when the page opens, and the claim
// button marks the day's card and, 1.8 s later, records the day and returns to the menu.
//
// All state lives in the stored settings (`CurrentDayCount`, `Previousvalue`, `DifferentDate`,
// `TotalDays`, `CallTheDailyBonus`, `TempForMonth`, `MonthNumber`, `ValueToAdd`, and
// `LastBonusDay` of RewardKeys); coins go into `TotalMoney`. Within a month the days are
// counted from the anchor day `TotalDays`; across a month change by whole UTC days since the
// last claim (docs/rewards.md).
//
// Lifetime: one per menu scene; the references are scene objects of that scene.
#include "engine/core/Clock.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

/// Daily-bonus page controller (menu scene).
class DailyBonusScript : public engine::Behaviour {
  public:
    /// The daily-bonus page.
    engine::Ref<engine::GameObject> DailyBonusObj;
    /// The menu's own content, hidden while the page shows.
    engine::Ref<engine::GameObject> MenuObj;
    /// The current UTC date and time, taken when the component is created (reads and writes as
    /// ISO 8601 text through the registry).
    engine::DateTime currentdate;
    /// The claim button; moved for streak day 6.
    engine::Ref<engine::GameObject> TodayClaimBtn;
    /// The seven day cards (siblings; the due card is brought to the front).
    engine::Ref<engine::RectTransform> Day1, Day2, Day3, Day4, Day5, Day6, Day7;
    /// The check mark of each day card.
    engine::Ref<engine::GameObject> Right1, Right2, Right3, Right4, Right5, Right6, Right7;
    /// The today label of each day card, index day - 1 (7 entries).
    std::vector<engine::Ref<engine::GameObject>> TodayText;
    /// The label of the seventh card ("Day 7", or "Day 8" and on for a longer streak).
    engine::Ref<engine::Text> DayText;

    void Awake() override;
    void Start() override;

    /// The daily check: decides whether a bonus is due, pays it and shows the page or the menu.
    void GiveDailyBonus();
    /// The claim button's binding; only the argument "ClaimBtn" acts.
    void DailyFunction(std::string Button);
    /// 1.8 s after the claim: records the claimed day and returns to the menu.
    void ClaimBtnAction();

    /// Coins paid on streak day `day` (1000 × day up to 7000; 0 for a day below 1).
    static int CoinsForDay(int day);

  private:
    engine::RectTransform* Card(int day) const;
    engine::GameObject* CheckMark(int day) const;
    /// The UTC day number of `currentdate`.
    int64_t Today() const;
};
