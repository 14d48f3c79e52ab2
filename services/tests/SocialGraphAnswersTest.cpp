// The social graph's answers: what is refused whole, what is dropped entry by entry, and the
// rules that keep a user id and a picture address from choosing a path or a scheme.
#include "services/SocialGraphAnswers.h"
#include "services/ProfilePicture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both parsers go through the same texts, since they share the outer shape: an object whose data
// member is a list. A refusal means a null result together with an error text, unlike a bad entry
// inside a good list, which costs only that entry.
TEST(SocialGraphAnswers, RefusesAnswersThatAreNotAListDocument) {
    // Twenty nested lists, placed under data in the table below, so the outer shape is right and
    // the depth is what differs.
    const std::string deep = std::string(20, '[') + std::string(20, ']');
    // The name alone is 300 << 10 = 307200 bytes long, in an otherwise well-formed answer.
    const std::string big =
        "{\"data\":[{\"name\":\"" + std::string(300 << 10, 'a') + "\",\"id\":\"1\"}]}";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut off", "{\"data\":[{\"name\":\"Ana\""},
        {"a list, not an object", "[{\"name\":\"Ana\",\"id\":\"1\"}]"},
        {"no data", "{\"summary\":{}}"},
        {"data an object", "{\"data\":{\"name\":\"Ana\",\"id\":\"1\"}}"},
        {"data a text", "{\"data\":\"Ana\"}"},
        {"a graph error", "{\"error\":{\"message\":\"Invalid OAuth access token.\"}}"},
        {"nested too deep", "{\"data\":" + deep + "}"},
        {"over the size cap", big},
        {"invalid UTF-8", "{\"data\":[{\"name\":\"\xff\xfe\",\"id\":\"1\"}]}"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SocialGraphAnswers::ParseFriends(c.text, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // Cleared between the parsers, so the second one has to set its own error and cannot pass
        // on the text left by the first.
        error.clear();
        EXPECT_EQ(SocialGraphAnswers::ParseAppRequests(c.text, error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Ten entries go in and two come out. Dropped are the ones with no id, no name, an empty id, a
// numeric name, a numeric id, a string, a null and an overlong name: eight entries, eight
// warnings. The unknown keys picture and paging cost nothing, so Ben stays.
TEST(SocialGraphAnswers, DropsBadFriendsAndKeepsTheRestInOrder) {
    // One byte more than the limit for a text.
    const std::string longName(SocialGraphAnswers::kMaxTextBytes + 1, 'n');
    const std::string text = "{\"data\":[{\"name\":\"Ana\",\"id\":\"1\"},"
                             "{\"name\":\"No Id\"},{\"id\":\"2\"},{\"name\":\"Empty\",\"id\":\"\"},"
                             "{\"name\":7,\"id\":\"3\"},{\"name\":\"Num\",\"id\":4},\"x\",null,"
                             "{\"name\":\"" +
                             longName +
                             "\",\"id\":\"5\"},"
                             "{\"name\":\"Ben\",\"id\":\"6\",\"picture\":{}}],\"paging\":{}}";
    std::string error;
    std::vector<std::string> warnings;
    auto f = SocialGraphAnswers::ParseFriends(text, error, &warnings);
    ASSERT_NE(f, nullptr) << error;
    // Asserted because the lines below index the list.
    ASSERT_EQ(f->data.size(), 2u);
    EXPECT_EQ(f->data[0]->name, "Ana");
    EXPECT_EQ(f->data[1]->id, "6");
    EXPECT_EQ(warnings.size(), 8u);
}

// Too many entries do not make the answer fail. The first kMaxEntries are kept, so the last id is
// one less than that count as numbering starts at 0, and the 100 left over share a single warning.
TEST(SocialGraphAnswers, KeepsAtMostTheBoundOfEntries) {
    std::string text = "{\"data\":[";
    for (size_t i = 0; i < SocialGraphAnswers::kMaxEntries + 100; ++i)
        text +=
            (i ? "," : "") + std::string("{\"name\":\"F\",\"id\":\"") + std::to_string(i) + "\"}";
    text += "]}";
    std::string error;
    std::vector<std::string> warnings;
    auto f = SocialGraphAnswers::ParseFriends(text, error, &warnings);
    ASSERT_NE(f, nullptr) << error;
    EXPECT_EQ(f->data.size(), SocialGraphAnswers::kMaxEntries);
    EXPECT_EQ(f->data.back()->id, std::to_string(SocialGraphAnswers::kMaxEntries - 1));
    ASSERT_EQ(warnings.size(), 1u);
}

// An app request needs only its id, so the second entry is kept with nothing else in it. Nested
// records are checked more strictly when present: a from without an id or an application given as
// a list drops the whole request. With the entry that has no id, that makes three warnings.
TEST(SocialGraphAnswers, ReadsAppRequestsWithTheirNestedRecords) {
    const std::string text =
        "{\"data\":[{\"application\":{\"id\":\"200\",\"name\":\"trainsim\",\"category\":\"Games\","
        "\"link\":\"https://x.example/\"},\"created_time\":\"2027-01-05T10:00:00+0000\","
        "\"data\":\"gift\",\"from\":{\"name\":\"Ana\",\"id\":\"1\"},\"to\":{\"name\":\"Me\","
        "\"id\":\"100\"},\"id\":\"5001_100\",\"message\":\"Come play\"},"
        "{\"id\":\"5002_100\"},"
        "{\"id\":\"5003_100\",\"from\":{\"name\":\"No Id\"}},"
        "{\"id\":\"5004_100\",\"application\":[1]},"
        "{\"message\":\"no id\"}]}";
    std::string error;
    std::vector<std::string> warnings;
    auto r = SocialGraphAnswers::ParseAppRequests(text, error, &warnings);
    ASSERT_NE(r, nullptr) << error;
    ASSERT_EQ(r->data.size(), 2u);
    const AppRequest& a = *r->data[0];
    EXPECT_EQ(a.application->category, "Games");
    EXPECT_EQ(a.from->name, "Ana");
    EXPECT_EQ(a.to->id, "100");
    EXPECT_EQ(a.data, "gift");
    EXPECT_EQ(a.message, "Come play");
    // Absent nested records read as empty records, never as missing ones.
    ASSERT_NE(r->data[1]->from, nullptr);
    ASSERT_NE(r->data[1]->application, nullptr);
    EXPECT_EQ(warnings.size(), 3u);
}

TEST(SocialGraphAnswers, NameAndPictureAnswers) {
    std::string out, error;
    EXPECT_TRUE(SocialGraphAnswers::ParseName("{\"name\":\"Ana Rails\",\"id\":\"1\"}", out, error));
    EXPECT_EQ(out, "Ana Rails");
    // A marker value, to show that a refused answer leaves the output alone.
    out = "kept";
    EXPECT_FALSE(SocialGraphAnswers::ParseName("{\"name\":[\"Ana\"]}", out, error));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(SocialGraphAnswers::ParsePictureUrl(
        "{\"data\":{\"height\":128,\"url\":\"https://p.example/a.png\"}}", out, error));
    EXPECT_EQ(out, "https://p.example/a.png");
    // A missing url is a valid answer meaning there is no picture, and it replaces the address
    // left in out by the call before. A url of the wrong kind is an error instead.
    EXPECT_TRUE(SocialGraphAnswers::ParsePictureUrl("{\"data\":{}}", out, error));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(SocialGraphAnswers::ParsePictureUrl("{\"data\":{\"url\":5}}", out, error));
    EXPECT_FALSE(SocialGraphAnswers::ParsePictureUrl("{\"data\":\"https://p\"}", out, error));
}

// Characters that could end the path part or start a query are percent-encoded, so ../me becomes
// ..%2Fme and remains one part. The percent sign is encoded too: %2F turns into %252F, which
// decodes back to the text %2F and not to a slash.
TEST(ProfilePicture, AUserIdStaysOnePathPart) {
    struct Case {
        const char* id;
        const char* path;
    } cases[] = {
        {"1002", "/1002/picture?g&width=128&height=128&redirect=false"},
        {"me", "/me/picture?g&width=128&height=128&redirect=false"},
        {"../me", "/..%2Fme/picture?g&width=128&height=128&redirect=false"},
        {"1?access_token=x#",
         "/1%3Faccess_token%3Dx%23/picture?g&width=128&height=128&redirect=false"},
        {"a b%2F", "/a%20b%252F/picture?g&width=128&height=128&redirect=false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfilePicture::GraphPath(c.id), c.path) << c.id;
}

// Plain http is allowed only when the whole host is a loopback one, so comparing the start of the
// address is not enough: 127.0.0.1.evil.example begins the same way. User information before the
// host is refused even with https, since it can make the host look like another, but an @ in the
// query is harmless. The scheme must be in lower case.
TEST(ProfilePicture, OnlySecureOrLoopbackAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://p.example/a.png", true},
        {"http://127.0.0.1:8123/files/profile.png", true},
        {"http://localhost/a.png", true},
        {"http://[::1]:80/a.png", true},
        {"http://p.example/a.png", false},
        {"http://127.0.0.1.evil.example/a.png", false},
        {"http://localhost.evil.example/a.png", false},
        {"http://127.0.0.1:80@evil.example/a.png", false},
        {"https://user@p.example/a.png", false},
        {"https://p.example/a.png?by=a@b", true},
        {"file:///etc/passwd", false},
        {"ftp://p.example/a.png", false},
        {"HTTPS://p.example/a.png", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProfilePicture::AddressAllowed(c.url), c.allowed) << c.url;
}

// Equal bytes always give the same name, so the name can serve to recognise a picture.
TEST(ProfilePicture, FileNamesComeFromTheBytesAlone) {
    const std::string a = ProfilePicture::ContentFileName("picture one");
    EXPECT_EQ(a, ProfilePicture::ContentFileName("picture one"));
    EXPECT_NE(a, ProfilePicture::ContentFileName("picture two"));
    EXPECT_EQ(a.size(), 20u);
    // The first character that is not a lower-case hex digit is at index 16: sixteen digits, then
    // a suffix of four characters to make the 20 above.
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), 16u);
}

} // namespace
