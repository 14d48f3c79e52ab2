// Store links built from document texts, and the stored reminder ids.
#include "services/StoreLinks.h"
#include "services/ReminderIds.h"

#include <gtest/gtest.h>

namespace {

// MoreGames chooses by the form of the text: a package id opens the app page, while a publisher
// name such as Trelvo Games opens a search. Encoding & and = keeps a document text from adding a
// query parameter of its own.
TEST(StoreLinks, DocumentTextsStayInsideTheirQueryValue) {
    EXPECT_EQ(StoreLinks::AppPage("com.trelvo.bramblo"), "market://details?id=com.trelvo.bramblo");
    EXPECT_EQ(StoreLinks::MoreGames("com.trelvo.bramblo"),
              "market://details?id=com.trelvo.bramblo");
    EXPECT_EQ(StoreLinks::MoreGames("Trelvo Games"), "market://search?q=pub:Trelvo%20Games");
    EXPECT_EQ(StoreLinks::AppPage("x&referrer=evil#frag"),
              "market://details?id=x%26referrer%3Devil%23frag");
    EXPECT_EQ(StoreLinks::PublisherSearch("a/b?c"), "market://search?q=pub:a%2Fb%3Fc");
    EXPECT_EQ(StoreLinks::WebPage("https://store.example", "com.a.b"),
              "https://store.example/store/apps/details?id=com.a.b");
    // Encoding works byte by byte, so a two-byte UTF-8 character becomes two escapes.
    EXPECT_EQ(StoreLinks::UrlEncode("\xC3\xA9 ~-_."), "%C3%A9%20~-_.");
}

// Append puts a # after each id, so a list ends with one and Parse has to skip the empty piece
// behind it. Bad pieces are dropped singly: 12x is not read as 12, and 99999999999 does not fit an
// int.
TEST(ReminderIds, OnlyPositiveWholeNumbersAreTheGamesIds) {
    std::string s;
    for (int id : {1001, 1002, 1003})
        s = ReminderIds::Append(s, id);
    EXPECT_EQ(s, "1001#1002#1003#");
    EXPECT_EQ(ReminderIds::Parse(s), (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(ReminderIds::Parse("1001#-5#0#abc#12x#99999999999#7"), (std::vector<int>{1001, 7}));
    EXPECT_TRUE(ReminderIds::Parse("").empty());
    EXPECT_TRUE(ReminderIds::Parse("###").empty());
}

} // namespace
