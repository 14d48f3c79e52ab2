/*
 * Checks the reader for the time service's text, written as day-month-year#hour:minute:second.
 * Parse turns such a text into a number and Format prints that number as an ISO date and time
 * without a zone mark. Good texts are compared through Format and once directly with the engine
 * clock's own reading, while bad ones must be refused with the output untouched.
 */
#include "services/TimeText.h"

#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace {

// Leading zeros are optional, and white space around the text, such as a line end, is ignored.
// 29-2-2028 is valid because 2028 is a leap year.
TEST(TimeText, TheServiceFormReadsAsThatDateTime) {
    double want = 0;
    ASSERT_TRUE(engine::Clock::ParseIso8601("2027-01-05T23:59:58Z", want));
    struct Case {
        const char* text;
        const char* iso;
    } cases[] = {
        {"5-1-2027#23:59:58", "2027-01-05T23:59:58"},
        {"05-01-2027#23:59:58\n", "2027-01-05T23:59:58"},
        {"  29-2-2028#0:0:0 ", "2028-02-29T00:00:00"},
        {"31-12-9999#23:59:59", "9999-12-31T23:59:59"},
    };
    for (const auto& c : cases) {
        double t = -1;
        ASSERT_TRUE(TimeText::Parse(c.text, t)) << c.text;
        EXPECT_EQ(TimeText::Format(t), c.iso) << c.text;
    }
    double t = 0;
    ASSERT_TRUE(TimeText::Parse("5-1-2027#23:59:58", t));
    // Parse and Format could agree with each other and both be shifted. Comparing with the clock's
    // value for the same moment ties the number to the engine's time scale.
    EXPECT_EQ(t, want);
}

// Parts must be complete, unsigned and in range for the calendar, so 29-2-2027 fails in a year
// without that day. Spaces are accepted only around the text, not inside it, and 001 has too many
// digits for an hour.
TEST(TimeText, MalformedTextsAreRejected) {
    for (const char* text : {"",
                             "#",
                             "5-1-2027",
                             "5-1-2027#",
                             "5-1-2027#23:59",
                             "5-1-2027#23:59:58:1",
                             "5-1#23:59:58",
                             "5-1-2027-1#23:59:58",
                             "5-1-2027#23:59:58#1",
                             "a-1-2027#23:59:58",
                             "-5-1-2027#23:59:58",
                             "+5-1-2027#23:59:58",
                             "5-1-2027#24:00:00",
                             "5-1-2027#23:60:00",
                             "5-1-2027#23:59:60",
                             "32-1-2027#1:1:1",
                             "29-2-2027#1:1:1",
                             "0-1-2027#1:1:1",
                             "5-13-2027#1:1:1",
                             "5-0-2027#1:1:1",
                             "5-1-0#1:1:1",
                             "5-1-20270#1:1:1",
                             "5-1-2027#001:1:1",
                             "5 -1-2027#1:1:1",
                             "5-1-2027 #1:1:1",
                             "<html>time</html>",
                             "99999999999-1-2027#1:1:1"}) {
        // A marker value: a refused text must not change the caller's number.
        double t = 42;
        EXPECT_FALSE(TimeText::Parse(text, t)) << text;
        EXPECT_EQ(t, 42) << text;
    }
    // The text after the spaces is well formed and a few leading spaces are accepted above, so it
    // is the length of the padding that gets this one refused.
    double t = 0;
    EXPECT_FALSE(TimeText::Parse(std::string(100, ' ') + "5-1-2027#1:1:1", t));
}

} // namespace
