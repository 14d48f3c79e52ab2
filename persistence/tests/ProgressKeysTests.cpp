/*
 * Checks the key table against the store and the reads that correct damaged values. Each test
 * starts with an empty store in its own temporary directory, so a key is absent until the test
 * sets it. Values are planted directly through engine::Prefs, which lets a test store numbers the
 * game would not write, and are then read back through ProgressKeys.
 */
#include "persistence/ProgressKeys.h"

#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

class ProgressKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/progresskeys-test-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Prefs::Open(dir);
    }
    void TearDown() override {
        engine::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

} // namespace

TEST_F(ProgressKeysTest, AbsentKeysReadAsTheirTableValues) {
    for (const StoredKey& k : ProgressKeys::Table()) {
        SCOPED_TRACE(std::string(k.key));
        const std::string key(k.key);
        EXPECT_FALSE(ProgressKeys::IsPresent(key));
        // StarsSaved is an IntArray and matches neither branch, so only its absence is checked
        // here; its empty read is covered in the clamping test.
        if (k.type == StoredType::Int) {
            EXPECT_EQ(ProgressKeys::ReadInt(key), k.absentInt);
        } else if (k.type == StoredType::String) {
            EXPECT_EQ(ProgressKeys::ReadString(key), "");
        }
    }
    // The loop compares the table with itself and would still pass if a row's default changed.
    // These literals pin the actual values.
    EXPECT_EQ(ProgressKeys::ReadInt("login_page_authetication_type"), 100);
    EXPECT_EQ(ProgressKeys::ReadInt("TotalMoney"), 0);
}

TEST_F(ProgressKeysTest, PresenceCountsAStoredZeroAndAStoredDefault) {
    engine::Prefs::SetInt("Rate", 0);
    engine::Prefs::SetInt("login_page_authetication_type", 100);
    EXPECT_TRUE(ProgressKeys::IsPresent("Rate"));
    EXPECT_TRUE(ProgressKeys::IsPresent("login_page_authetication_type"));
    EXPECT_FALSE(ProgressKeys::IsPresent("rate")); // case-sensitive
    // Different keys, however alike: the calendar's sum never touches the balance.
    engine::Prefs::SetInt("totalcoins", 70);
    EXPECT_EQ(ProgressKeys::ReadInt("TotalMoney"), 0);
}

TEST_F(ProgressKeysTest, TableListsEachKeyOnceWithTheDocumentedPresenceTests) {
    std::set<std::string_view> seen, presence;
    for (const StoredKey& k : ProgressKeys::Table()) {
        // insert reports false in second when the key is already in the set, which exposes a
        // duplicate row.
        EXPECT_TRUE(seen.insert(k.key).second) << k.key;
        if (k.presenceTested) presence.insert(k.key);
    }
    // Changing a row's presenceTested flag means changing this list as well. Being a set, it does
    // not depend on the table's order.
    const std::set<std::string_view> expected = {
        "LevelsUnlocked", "SelTrain",           "Rate",
        "StarsSaved",     "LanguageIndex",      "login_page_authetication_type",
        "previous_pkg",   "last_download_time", "CountIncreasedOnInstall"};
    EXPECT_EQ(presence, expected);
    EXPECT_EQ(ProgressKeys::TrainStatus(1), "TrainStatus1");
    EXPECT_EQ(ProgressKeys::TrainStatus(6), "TrainStatus6");
    for (int n = 1; n <= ProgressKeys::TrainCount; ++n)
        EXPECT_NE(ProgressKeys::Find(ProgressKeys::TrainStatus(n)), nullptr) << n;
    // One past TrainCount, so it must have no row.
    EXPECT_EQ(ProgressKeys::Find("TrainStatus7"), nullptr);
    EXPECT_EQ(ProgressKeys::Find("StarsSaved")->type, StoredType::IntArray);
}

TEST_F(ProgressKeysTest, DamagedValuesAreClampedToTheirMeaningWhereRead) {
    // Each value is stored under both keys to show where the rules part: 7 is a valid unlocked
    // level but no train, so it reads as 7 and 1. The smallest int is written as -2147483647 - 1
    // because 2147483648 does not fit in an int.
    struct Case {
        int stored;
        int unlocked, train; // read back as
    } cases[] = {
        {-2147483647 - 1, 1, 1},
        {-5, 1, 1},
        {0, 1, 1},
        {1, 1, 1},
        {6, 6, 6},
        {7, 7, 1},
        {21, 21, 1},
        {22, 21, 1},
        {2147483647, 21, 1},
    };
    for (const Case& c : cases) {
        engine::Prefs::SetInt("LevelsUnlocked", c.stored);
        engine::Prefs::SetInt("SelTrain", c.stored);
        EXPECT_EQ(ProgressKeys::ReadLevelsUnlocked(), c.unlocked) << c.stored;
        EXPECT_EQ(ProgressKeys::ReadSelTrain(), c.train) << c.stored;
    }
    // Absent keys must give the same results as a stored 0.
    engine::Prefs::DeleteAll();
    EXPECT_EQ(ProgressKeys::ReadLevelsUnlocked(), 1);
    EXPECT_EQ(ProgressKeys::ReadSelTrain(), 1);
    EXPECT_TRUE(ProgressKeys::ReadStarTable().empty());

    // The balance saturates at both ends instead of overflowing.
    engine::Prefs::SetInt("TotalMoney", 2147483000);
    EXPECT_EQ(ProgressKeys::AddToBalance(7000), 2147483647);
    engine::Prefs::SetInt("TotalMoney", -2147483000);
    // The true sum is -2147490000, below the 32-bit minimum, so the result stops at -2147483648.
    EXPECT_EQ(ProgressKeys::AddToBalance(-7000), -2147483647 - 1);
    EXPECT_EQ(engine::Prefs::GetInt("TotalMoney"), -2147483647 - 1);
    // A balance at the limit is not stuck there: adding 500 gives -2147483148.
    EXPECT_EQ(ProgressKeys::AddToBalance(500), -2147483647 - 1 + 500);
}
