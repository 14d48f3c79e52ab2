// Scripts with numbers out of range and strings that are not UTF-8: a clean exit status and a
// report, never undefined behaviour or an exception out of the runner.
#include "app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/testing/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class HostileScript : public enginetest::EngineFixture {};

} // namespace

TEST_F(HostileScript, OutOfRangeNumbersAndForeignBytesEndCleanly) {
    struct Case {
        std::string script;
        int status;
        const char* output; // part of what is printed
    };
    const Case cases[] = {
        {"frames 1e20", 2, "usage: frames N"},
        {"frames 99999999999", 2, "usage: frames N"},
        {"set time.scale 1e300", 2, "1e300 is out of range"},
        {"touch down [1e39,0] 0.5", 2, "1e39 is out of range"},
        {"clock advance 1e30", 2, "clock advance SECONDS (-1e10 to 1e10)"},
        {"prefs set-int Stars 4294967296", 2, "usage: prefs set-int KEY N"},
        // A string that is not UTF-8 prints with replacement characters.
        {"prefs set-string K \"a\xff\xfe\"\ndump prefs.string K", 0,
         "\"a\xef\xbf\xbd\xef\xbf\xbd\""},
        {"prefs set-string K \"\xc3\"\nexpect prefs.string K == \"x\"", 1,
         "actual: \"\xef\xbf\xbd\""},
    };
    for (const Case& c : cases) {
        trainsim::ScenarioRunner runner;
        ::testing::internal::CaptureStdout();
        const int rc = runner.RunText(c.script);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, c.status) << c.script << "\n" << out;
        EXPECT_NE(out.find(c.output), std::string::npos) << c.script << "\n" << out;
    }
}
