#pragma once
// The seven-day reward calendar: a panel with seven day pictures, a today marker and a claim
// button. A calendar day can be claimed once and pays its entry of `totalcoinsadded`; the next
// day begins once 24 hours (and under 48) have passed since the current one began, a gap of 48
// hours or more starts again at day 1, and day 7 is followed by day 1. Elapsed time is measured
// on the device's local clock from the stored text `PlayDate`.
//
// Stored state: `PlayDate`, `CalendarDay` (RewardKeys; the day 1 to 7), `RewardClaimed`,
// `Dailyy7`; coins go into `totalcoins` (the calendar's running sum) and `TotalMoney` (the
// balance the garage spends). See docs/rewards.md.
//
// Lifetime: on the calendar panel of its scene; it starts only while the panel is shown and
// hides or shows that panel itself. The references are objects of the same scene.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Image;
}

/// Reward calendar panel controller.
class DailyRewardNew1 : public engine::Behaviour {
  public:
    /// The seven day pictures, index day - 1; the current day's is made fully opaque.
    std::vector<engine::Ref<engine::Image>> daytex;
    /// Where the today marker stands for each day, index day - 1.
    std::vector<engine::Ref<engine::Image>> TodayPos;
    /// Where the check mark stands for each day, index day - 1.
    std::vector<engine::Ref<engine::Image>> CheckPos;
    /// The claim button has been pressed on this panel (a second press does nothing).
    bool isclaimClicked = false;
    /// The today marker.
    engine::Ref<engine::Image> today;
    /// The check mark shown on the claimed day.
    engine::Ref<engine::Image> checkMark;
    /// Current calendar day, 1 to 7 (7 before the first check).
    static int totaldays;
    /// Coins paid for each day, index day - 1 (7 entries).
    std::vector<int> totalcoinsadded;
    /// Now minus the stored start of the current day, in seconds, as last computed.
    double difference = 0;

    void Start() override;

    /// Pays today's reward once and closes the panel 2 s later.
    void ClaimBtn();
    /// Places the check mark on today's day; schedules Check() in 2 s.
    void ShowPointsEarned();
    /// Hides the panel.
    void Check();
    /// Advances or restarts the calendar day from the time elapsed since `PlayDate`.
    void dayCheck();
    /// Lights up the current day's picture (wrapping day 8 to day 1).
    void GiveGift();

    /// Text form of a local date-time as stored in `PlayDate`, to the second
    /// ("2027-01-05T23:59:58").
    static std::string FormatPlayDate(double localSeconds);
    /// Reads a `PlayDate` text back; false when it is not one.
    static bool ParsePlayDate(const std::string& text, double& localSeconds);

  private:
    /// The stored day, kept within 1..8 whatever the store holds.
    static int StoredDay();
};
