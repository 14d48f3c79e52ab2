/*
 * Checks Base64 encoding and strict decoding on byte vectors: known pairs both ways, every byte
 * value, then malformed text.
 */
#include "engine/prefs/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Base64;

namespace {
std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}
} // namespace

// RFC 4648 section 10 test vectors, both ways.
TEST(Base64, RfcVectorsRoundTrip) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        // Filled beforehand to show that Decode replaces the contents: for the empty text the two
        // 9s must vanish.
        std::vector<uint8_t> out{9, 9};
        ASSERT_TRUE(Base64::Decode(encoded, out));
        EXPECT_EQ(out, Bytes(plain));
    }
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    const std::string text = Base64::Encode(all);
    // These two characters stand for 62 and 63, which none of the short vectors produce.
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64::Decode(text, back));
    EXPECT_EQ(back, all);
}

TEST(Base64, MalformedTextIsRejectedAndLeavesNothing) {
    // Covers wrong padding, whitespace, the URL-safe alphabet, data after padding and leftover
    // bits that are not zero: in "Zh==" the h is 33 (100001), whose low four bits belong to no
    // byte.
    for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9", "Zm-_",
                            "Zg==Zg==", "=Zg=", "Zh==", "Zm9=", "A=A="}) {
        SCOPED_TRACE(bad);
        std::vector<uint8_t> out{1, 2, 3};
        EXPECT_FALSE(Base64::Decode(bad, out));
        EXPECT_TRUE(out.empty());
    }
}
