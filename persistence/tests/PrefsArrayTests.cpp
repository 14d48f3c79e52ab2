/*
 * Checks the text form of a stored integer array, both byte by byte and through the settings
 * store. The fixture gives each test a store in a new temporary directory and collects the log
 * lines, so a test can compare the value read with what was reported. Expected texts are built
 * from literal bytes or written out, so they do not depend on the array encoder being tested.
 */
#include "persistence/PrefsArray.h"

#include "engine/core/Log.h"
#include "engine/prefs/Base64.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class PrefsArrayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char tmpl[] = "/tmp/prefsarray-test-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Prefs::Open(dir);
        listener = engine::Log::AddListener(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The callback captures this fixture, so it is removed before the fixture goes away. The
        // store is closed while its directory still exists.
        engine::Log::RemoveListener(listener);
        engine::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    int listener = 0;
    std::vector<std::string> lines;
};

std::string B64(std::vector<uint8_t> bytes) {
    return engine::Base64::Encode(bytes);
}

} // namespace

TEST_F(PrefsArrayTest, ThreeElementsAreTheBase64OfThirteenTaggedLittleEndianBytes) {
    PrefsArray::SetIntArray("StarsSaved", {3, 0, 2});
    EXPECT_EQ(engine::Prefs::GetString("StarsSaved"),
              B64({0x01, 0x03, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0}));
    EXPECT_EQ(engine::Prefs::GetString("StarsSaved"), "AQMAAAAAAAAAAgAAAA==");
    EXPECT_EQ(PrefsArray::GetIntArray("StarsSaved"), (std::vector<int>{3, 0, 2}));
    // Negative values are kept in two's complement, lowest byte first: -2 becomes fe ff ff ff.
    EXPECT_EQ(PrefsArray::EncodeIntArray({-2, INT_MIN, INT_MAX}),
              B64({1, 0xfe, 0xff, 0xff, 0xff, 0, 0, 0, 0x80, 0xff, 0xff, 0xff, 0x7f}));
}

TEST_F(PrefsArrayTest, FiftyElementStarTableIs268CharactersAndRoundTripsAcrossReopen) {
    std::vector<int> stars(50, 0);
    for (int i = 0; i < 50; ++i)
        stars[i] = i % 4;
    PrefsArray::SetIntArray("StarsSaved", stars);
    // One tag byte and 50 elements of 4 bytes make 201 bytes. Base64 turns every 3 bytes into 4
    // characters, so 67 groups give 268 with no padding.
    EXPECT_EQ(engine::Prefs::GetString("StarsSaved").size(), 268u);
    EXPECT_EQ(PrefsArray::EncodeIntArray(std::vector<int>(50, 0)).size(), 268u);
    engine::Prefs::Close();
    engine::Prefs::Open(dir);
    EXPECT_EQ(PrefsArray::GetIntArray("StarsSaved"), stars);
    EXPECT_TRUE(lines.empty());
}

// Every rejected value reads as an empty array and logs exactly one line naming the key.
TEST_F(PrefsArrayTest, RejectedValuesReadEmptyAndLogWhy) {
    const std::string corrupt = "Corrupt preference file for StarsSaved";
    const std::string wrongTag = "StarsSaved is not a Int32 array";
    struct Case {
        const char* what;
        std::string stored;
        std::string logged;
    };
    // A valid length is 1 + 4n bytes. The single byte 0 has a valid length for n = 0 and so fails
    // on its tag, while the 6-byte and 3-byte values fail on length.
    const Case cases[] = {
        {"tag 2", B64({2, 3, 0, 0, 0}), wrongTag},
        {"tag 0 with no elements", B64({0}), wrongTag},
        {"one byte too many", B64({1, 3, 0, 0, 0, 9}), corrupt},
        {"tag only, short element", B64({1, 3, 0}), corrupt},
        {"empty text", "", corrupt},
        {"not Base64", "****", corrupt},
        {"line break inside", "AQMA\nAAAA", corrupt},
        // The length is checked before the tag, as a wrong length says more about the damage.
        {"wrong length and tag", B64({2, 0}), corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines pile up across cases, so without this the count below would be wrong from the
        // second case on.
        lines.clear();
        engine::Prefs::SetString("StarsSaved", c.stored);
        EXPECT_TRUE(PrefsArray::GetIntArray("StarsSaved").empty());
        // An ASSERT, since the next line reads lines[0] and must not run on an empty list.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        EXPECT_EQ(engine::Prefs::GetString("StarsSaved"), c.stored); // left for its owner
    }
}

TEST_F(PrefsArrayTest, AbsentKeyAndTagOnlyValueAreEmptyWithoutComplaint) {
    EXPECT_TRUE(PrefsArray::GetIntArray("StarsSaved").empty());
    PrefsArray::SetIntArray("StarsSaved", {});
    // An empty array is still stored, as the tag byte alone, so the key is present although it
    // reads the same as an absent one.
    EXPECT_EQ(engine::Prefs::GetString("StarsSaved"), "AQ==");
    EXPECT_TRUE(PrefsArray::GetIntArray("StarsSaved").empty());
    EXPECT_TRUE(lines.empty());
}
