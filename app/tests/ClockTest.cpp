/*
 * Pins the conversions between ISO 8601 text, seconds since 1970 in UTC and calendar fields, then
 * the simulated clock and the choice of a language from a locale name. Conversions are checked in
 * both directions against fixed numbers, so that matching errors in parsing and formatting cannot
 * cancel out. The clock is shared static state, which is why the test that sets it resets it
 * before and after.
 */
#include "engine/core/Clock.h"
#include "engine/core/Device.h"

#include <gtest/gtest.h>

using engine::Clock;

TEST(Clock, Iso8601RoundTripsAndKnowsTheCalendar) {
    struct Case {
        const char* text;
        double seconds;
        // Counts from Sunday as 0: 1970-01-01, a Thursday, is 4.
        int dayOfWeek;
        // Counts from 1, so 2000-02-29 is 31 + 29 = 60 and the last day of a leap year is 366.
        int dayOfYear;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0, 4, 1},
        {"2000-02-29T12:00:00Z", 951825600, 2, 60},
        {"2027-01-05T23:59:58Z", 1799193598, 2, 5},
        {"2024-12-31T23:59:59Z", 1735689599, 2, 366},
        {"1969-12-31T23:59:59Z", -1, 3, 365},
        {"2027-01-05T23:59:58.250Z", 1799193598.25, 2, 5},
    };
    for (const auto& c : cases) {
        double t = 0;
        ASSERT_TRUE(Clock::ParseIso8601(c.text, t)) << c.text;
        EXPECT_DOUBLE_EQ(t, c.seconds) << c.text;
        EXPECT_EQ(Clock::FormatIso8601(t), c.text);
        engine::DateTime d = Clock::ToDateTime(t);
        EXPECT_EQ(d.dayOfWeek, c.dayOfWeek) << c.text;
        EXPECT_EQ(d.dayOfYear, c.dayOfYear) << c.text;
        EXPECT_DOUBLE_EQ(Clock::FromDateTime(d), c.seconds) << c.text;
    }
}

TEST(Clock, ParsesZonesAndDatesAndRejectsNonsense) {
    double t = 0;
    ASSERT_TRUE(Clock::ParseIso8601("2027-01-06T01:30:00+01:30", t));
    EXPECT_EQ(Clock::FormatIso8601(t), "2027-01-06T00:00:00Z");
    ASSERT_TRUE(Clock::ParseIso8601("2027-01-05", t));
    EXPECT_EQ(Clock::FormatIso8601(t), "2027-01-05T00:00:00Z");
    for (const char* bad :
         {"", "2027-13-01T00:00:00Z", "2027-02-29T00:00:00Z", "2027-01-05T24:00:00Z",
          "2027-01-05T23:59Z", "2027-01-05T23:59:58X", "2027-1-5", "yesterday"})
        EXPECT_FALSE(Clock::ParseIso8601(bad, t)) << bad;
}

TEST(Clock, FromDateTimeRollsFieldsOver) {
    engine::DateTime d;
    d.year = 2026;
    d.month = 13;
    d.day = 32;
    // Month 13 of 2026 is January 2027, and day 32 of that January is 1 February.
    EXPECT_EQ(Clock::FormatIso8601(Clock::FromDateTime(d)), "2027-02-01T00:00:00Z");
}

TEST(Clock, SimulatedTimeMovesOnlyWhenAdvanced) {
    Clock::Reset();
    Clock::SetSimulated(true);
    double t;
    ASSERT_TRUE(Clock::ParseIso8601("2027-01-05T23:59:58Z", t));
    Clock::SetUtc(t);
    Clock::SetLocalOffsetMinutes(-90);
    EXPECT_EQ(Clock::UtcNow(), t);
    Clock::Advance(2.5);
    EXPECT_EQ(Clock::FormatIso8601(Clock::UtcNow()), "2027-01-06T00:00:00.500Z");
    // 00:00:00.5 on the 6th less 90 minutes is 22:30:00.5 on the 5th. The formatter still ends
    // local time in Z.
    EXPECT_EQ(Clock::FormatIso8601(Clock::LocalNow()), "2027-01-05T22:30:00.500Z");
    EXPECT_EQ(Clock::LocalDateTime().day, 5);
    // Back on the system clock, a set time runs on with it.
    Clock::SetSimulated(false);
    // The tolerance of a second leaves room for the real time that passes between the two calls.
    EXPECT_NEAR(Clock::UtcNow(), t + 2.5, 1.0);
    Clock::Reset();
}

TEST(Device, LanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {{"fr_FR.UTF-8", "French"},
                 {"de", "German"},
                 {"zh_CN.UTF-8", "ChineseSimplified"},
                 {"zh_TW", "ChineseTraditional"},
                 {"C.UTF-8", "English"},
                 {"", "English"},
                 {"pt_BR@euro", "Portuguese"},
                 {"frx_YY", "English"}};
    // The language code has to match as a whole: "frx" begins with "fr" but falls back to English.
    // For Chinese the region decides between the two scripts.
    for (const auto& c : cases)
        EXPECT_EQ(engine::Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}
