/*
 * Exercises the saved game data record in its two forms, the binary file form and the JSON text
 * form, and the routine that puts a file on disk. Encode and ToText are checked by reading their
 * output back with Decode and FromText and comparing records. The refusal tests start from a good
 * encoding and damage it in one way at a time, so each failure has a single cause. Decode must
 * leave the caller's record as it was when it refuses.
 */
#include "services/GameDataFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The empty string between two ids is deliberate: both forms have to keep empty entries and the
// positions of their neighbours.
GameData Sample() {
    GameData d;
    d.isRated = true;
    d.miniMoregames = {"com.trelvo.bramblo.run", "", "com.trelvo.cargo.truck"};
    d.miniMoregamesVersion = 3;
    return d;
}

TEST(GameDataFile, TheRecordRoundTripsThroughBothForms) {
    // The default record covers an empty list and unset fields, the sample one covers filled
    // fields.
    for (const GameData& d : {GameData(), Sample()}) {
        GameData back;
        std::string error;
        ASSERT_TRUE(GameDataFile::Decode(GameDataFile::Encode(d), back, error)) << error;
        EXPECT_TRUE(back == d);
        GameData fromText;
        ASSERT_TRUE(GameDataFile::FromText(GameDataFile::ToText(d), fromText, error)) << error;
        EXPECT_TRUE(fromText == d);
    }
}

TEST(GameDataFile, TheFileIsOneGameDataClassRecord) {
    const std::string bytes = GameDataFile::Encode(Sample());
    // Header, library, the class record named GameData with its members in order, end.
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(static_cast<uint8_t>(bytes.back()), 0x0B);
    // The search text includes the length byte 8 in front of the name, so cls is the offset of
    // that byte and not of the letter G. The index cls - 5 counts back from there.
    const size_t cls = bytes.find("\x08GameData");
    ASSERT_NE(cls, std::string::npos);
    EXPECT_EQ(bytes[cls - 5], 0x05);
    // One member name is a prefix of another. If miniMoregamesVersion came first, both searches
    // would stop at the same offset and c < d would fail.
    const size_t a = bytes.find("isPromoCodeApplied"), b = bytes.find("isRated"),
                 c = bytes.find("miniMoregames"), d = bytes.find("miniMoregamesVersion");
    EXPECT_TRUE(a < b && b < c && c < d);
}

TEST(GameDataFile, DamagedFilesAreRefused) {
    const std::string good = GameDataFile::Encode(Sample());
    std::vector<std::string> bad;
    // Cuts after 0, 7, 14 and so on bytes, which lands at many different places in the record, the
    // empty file included.
    for (size_t n = 0; n < good.size(); n += 7)
        bad.push_back(good.substr(0, n)); // cut off anywhere
    bad.push_back(good + "x");            // trailing bytes
    std::string renamed = good;
    // The replacement has the same length, so the length byte and all later offsets stay right and
    // only the name differs.
    renamed.replace(renamed.find("GameData"), 8, "GameDatb");
    bad.push_back(renamed);
    std::string hugeLength = good;
    // find gives the offset of the G, so one less is the length byte, raised here from 8 to 127.
    hugeLength[hugeLength.find("GameData") - 1] = '\x7f'; // a string running past the end
    bad.push_back(hugeLength);
    bad.push_back(std::string(GameDataFile::kMaxBytes + 1, '\0'));
    bad.push_back("{\"isRated\": true}"); // the text form is not the file form
    for (const auto& b : bad) {
        GameData out = Sample();
        // The sample record has isRated set, and the output starts with it cleared. A decoder that
        // copied fields out before it noticed the damage would turn it to true and be caught
        // below.
        out.isRated = false;
        std::string error;
        EXPECT_FALSE(GameDataFile::Decode(b, out, error)) << b.size();
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(out.isRated); // untouched
    }
}

// No conversion between kinds takes place: the number 1 does not stand for true, 1.5 is not cut to
// 1, and a single string is not taken as a list of one.
TEST(GameDataFile, TextFormRefusesWrongKinds) {
    for (const char* text : {"", "[]", "{\"isRated\": 1}", "{\"miniMoregames\": [1]}",
                             "{\"miniMoregamesVersion\": 1.5}", "{\"miniMoregames\": \"a\"}"}) {
        GameData out;
        std::string error;
        EXPECT_FALSE(GameDataFile::FromText(text, out, error)) << text;
    }
}

TEST(GameDataFile, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    const std::string dir = "/tmp/trainsim-services-gamedata";
    // The directory has a fixed name, so files left by an earlier run have to go before the checks
    // mean anything.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/GameData.dat";
    std::string error;
    ASSERT_TRUE(GameDataFile::WriteAtomic(path, "old", error)) << error;
    ASSERT_TRUE(GameDataFile::WriteAtomic(path, "new", error)) << error;
    std::ifstream f(path);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // The parent directory does not exist here, so the write has to fail and say why; it does not
    // create the directory.
    EXPECT_FALSE(GameDataFile::WriteAtomic(dir + "/missing/GameData.dat", "x", error));
    EXPECT_FALSE(error.empty());
}

} // namespace

namespace {
TEST(GameDataFile, StringsThatAreNotUtf8AreRefused) {
    for (const char* bad : {"\xff", "\xc0\xaf", "\xed\xa0\x80", "\xe2\x82", "ok\x80"}) {
        GameData d;
        d.miniMoregames = {bad};
        GameData out;
        std::string error;
        EXPECT_FALSE(GameDataFile::Decode(GameDataFile::Encode(d), out, error)) << bad;
    }
    // Well-formed multibyte strings must pass, which shows that the rule is about valid UTF-8 and
    // not about plain ASCII.
    GameData d;
    d.miniMoregames = {"caf\xc3\xa9", "\xf0\x9f\x9a\x82"};
    GameData out;
    std::string error;
    EXPECT_TRUE(GameDataFile::Decode(GameDataFile::Encode(d), out, error)) << error;
}
} // namespace
