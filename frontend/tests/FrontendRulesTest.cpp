// Number rules of the front end that are easiest to pin down as tables: the star-scaled coin
// reward of the level-complete screen and the objectives popup's time format.
#include "frontend/LevelComplete.h"
#include "frontend/ObjectivePopUp.h"

#include <gtest/gtest.h>

TEST(LevelCompleteReward, ScalesByStarsInSinglePrecisionTruncated) {
    struct Case {
        int reward, stars, paid;
    } cases[] = {
        {1000, 3, 1000}, {1000, 2, 750}, {1000, 1, 500},  {1000, 0, 333}, {100, 0, 33},
        {999, 2, 749},   {1, 1, 0},      {3000, 0, 1000}, {0, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelComplete::ScaleReward(c.reward, c.stars), c.paid)
            << c.reward << " coins, " << c.stars << " stars";
}

TEST(ObjectivePopUpTime, MinutesWithOneDigitAtLeastSecondsWithTwo) {
    struct Case {
        int seconds;
        const char* shown;
    } cases[] = {{185, "3:05"}, {60, "1:00"}, {45, "0:45"}, {0, "0:00"}, {720, "12:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(ObjectivePopUp::FormatTime(c.seconds), c.shown);
}
