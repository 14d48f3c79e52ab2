/*
 * Tests the settings store against real database files, each test in its own temporary folder. The
 * store is static and so shared by all tests, which is why the fixture opens it before and closes
 * it after each one. Reads come from memory, so a test that wants to prove something reached the
 * disk closes the store, opens the same folder again and only then reads. The durability test goes
 * further and lets a killed child process do the writing.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

using engine::Prefs;
namespace fs = std::filesystem;

namespace {

std::string MakeTempDir() {
    // A writable array, because mkdtemp replaces the X characters in place. On failure the result
    // is an empty string, which SetUp turns into a fatal failure before anything is opened.
    char tmpl[] = "/tmp/prefs-test-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "";
}

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(Prefs::Open(dir));
    }
    void TearDown() override {
        Prefs::Close();
        // With an error code, remove_all reports a failed cleanup here instead of throwing out of
        // the fixture.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string dir;
};

// What a key should read as: absent, or one typed value.
using Expected = std::variant<std::monostate, int32_t, float, std::string>;

// Checks only the keys named in the model; a monostate entry demands that the key be absent. The
// defaults passed to the getters differ from every value the steps store, so a missing key or a
// wrong type cannot pass as a match.
void ExpectStore(const std::map<std::string, Expected>& model, const std::string& when) {
    for (const auto& [key, want] : model) {
        SCOPED_TRACE(when + ", key " + key);
        if (std::holds_alternative<std::monostate>(want)) {
            EXPECT_FALSE(Prefs::HasKey(key));
        } else if (auto* i = std::get_if<int32_t>(&want)) {
            EXPECT_EQ(Prefs::GetInt(key, 12345), *i);
        } else if (auto* f = std::get_if<float>(&want)) {
            EXPECT_EQ(Prefs::GetFloat(key, -1.0f), *f);
        } else {
            EXPECT_EQ(Prefs::GetString(key, "default"), std::get<std::string>(want));
        }
    }
}

} // namespace

// Each write is made by a child process that is killed with SIGKILL the moment it reports the
// write done; the parent then reopens the store and must find every write so far.
TEST_F(PrefsTest, WritesSurviveSigkillRightAfterEachWrite) {
    // The fixture's connection must be closed before fork, since an SQLite connection may not be
    // carried into a child process. The Close at the end of each step does the same for the next
    // one.
    Prefs::Close();
    struct Step {
        const char* key;
        Expected value; // monostate: delete the key
    };
    // The steps build on each other in one database. After the sixth, TotalMoney is INT32_MIN,
    // Volume is a string and player_name is absent.
    const Step steps[] = {
        {"TotalMoney", int32_t{1500}},
        {"Volume", 0.75f},
        {"player_name", std::string("Ada \xc3\xa9 \"quoted\"")},
        {"TotalMoney", int32_t{INT32_MIN}},      // overwrite, same type
        {"Volume", std::string("now a string")}, // overwrite with another type
        {"player_name", std::monostate{}},       // delete
        {"", int32_t{7}},                        // an empty key is a key like any other
        {"Big", std::string(10000, 'x')},
    };
    std::map<std::string, Expected> model;
    int n = 0;
    for (const Step& step : steps) {
        ++n;
        // The child sends one byte through this pipe once its write call has returned, and the
        // parent blocks on it, so the kill cannot come before the write is done.
        int ack[2];
        ASSERT_EQ(pipe(ack), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must never fall through into the test code below: it either waits to be killed
        // or leaves through _exit, which runs no destructors.
        if (child == 0) {
            close(ack[0]);
            engine::Log::SetConsoleEnabled(false);
            Prefs::Open(dir);
            if (std::holds_alternative<std::monostate>(step.value))
                Prefs::DeleteKey(step.key);
            else if (auto* i = std::get_if<int32_t>(&step.value))
                Prefs::SetInt(step.key, *i);
            else if (auto* f = std::get_if<float>(&step.value))
                Prefs::SetFloat(step.key, *f);
            else
                Prefs::SetString(step.key, std::get<std::string>(step.value));
            const char done = 'w';
            if (write(ack[1], &done, 1) != 1) _exit(3);
            for (;;)
                pause(); // killed here, with the database still open
        }
        // With the parent's copy of the write end closed, a child that dies early makes read
        // return 0 and the assertion fail, instead of blocking forever.
        close(ack[1]);
        char got = 0;
        ASSERT_EQ(read(ack[0], &got, 1), 1);
        close(ack[0]);
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone, and its file locks with it, before the parent
        // opens the database. The status check then tells a death by SIGKILL from an early exit.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // A deletion stays in the model as monostate, so later steps also check that the key has
        // not come back.
        model[step.key] = step.value;
        ASSERT_TRUE(Prefs::Open(dir));
        ExpectStore(model, "after write " + std::to_string(n));
        Prefs::Close();
    }
}

TEST_F(PrefsTest, ReadsAreStrictlyTypedAndAbsentKeysGiveTheDefault) {
    Prefs::SetInt("i", 42);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "text");

    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetInt("missing", 100), 100);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_FALSE(Prefs::HasKey("missing"));

    // A key of another type reads as the default: no silent conversion.
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    // The default -1 exposes a conversion: 2.5 cut to an integer would give 2, and text parsed as
    // a number would give 0.
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetStringView("s"), "text");

    // Keys are case-sensitive.
    EXPECT_FALSE(Prefs::HasKey("I"));
}

TEST_F(PrefsTest, SettingAnotherTypeReplacesTheValueInMemoryAndOnDisk) {
    Prefs::SetString("k", "first");
    Prefs::SetInt("k", 5);
    EXPECT_EQ(Prefs::GetInt("k"), 5);
    EXPECT_EQ(Prefs::GetString("k", "gone"), "gone");
    Prefs::SetFloat("k", -0.5f);
    EXPECT_EQ(Prefs::GetInt("k", 9), 9);

    // Reopening drops the in-memory copy, so the reads below show that the file holds just the
    // last type written.
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetFloat("k"), -0.5f);
    EXPECT_EQ(Prefs::GetInt("k", 9), 9);
}

TEST_F(PrefsTest, ExtremeValuesRoundTripThroughTheDatabase) {
    Prefs::SetInt("max", INT32_MAX);
    Prefs::SetInt("min", INT32_MIN);
    // Below the smallest normal float (about 1.18e-38), so it is kept only if subnormal values
    // survive storage exactly.
    Prefs::SetFloat("tiny", 1e-38f);
    Prefs::SetFloat("inf", INFINITY);
    // SQLite turns a NaN bound as a real into NULL, so this value is easily lost. It equals
    // nothing, itself included, hence the isnan check below.
    Prefs::SetFloat("nan", NAN);
    // The explicit length 3 keeps the zero byte and the b; without it the string would end after
    // the a.
    Prefs::SetString("nul", std::string("a\0b", 3));
    Prefs::SetString("empty", "");
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("max"), INT32_MAX);
    EXPECT_EQ(Prefs::GetInt("min"), INT32_MIN);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 1e-38f);
    EXPECT_EQ(Prefs::GetFloat("inf"), INFINITY);
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
    EXPECT_EQ(Prefs::GetString("nul"), std::string("a\0b", 3));
    // Tells a stored empty string from an absent key, which GetString without a default could not.
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "x"), "");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheDisk) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetString("c", "3");
    Prefs::DeleteKey("a");
    // Deleting an absent key must leave the others alone, as the check of b confirms.
    Prefs::DeleteKey("never-there");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));

    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    Prefs::SetInt("after", 4); // the store keeps working after a clear
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Prefs::GetInt("after"), 4);
}

TEST_F(PrefsTest, FollowsTheDataFolderWhenItChanges) {
    // Ends the pin to the folder that SetUp opened; from here the accessors open lazily on
    // whatever Paths holds.
    Prefs::Close();
    const std::string other = MakeTempDir();
    engine::Paths::setPersistentData(dir);
    Prefs::SetInt("where", 1);
    EXPECT_EQ(Prefs::DatabasePath(), (fs::path(dir) / "prefs.db").string());

    engine::Paths::setPersistentData(other);
    // This read alone has to notice the new folder and reopen there, where nothing has been
    // written yet.
    EXPECT_FALSE(Prefs::HasKey("where"));
    Prefs::SetInt("where", 2);

    engine::Paths::setPersistentData(dir);
    // Finding 1 and not 2 shows that each folder kept its own value.
    EXPECT_EQ(Prefs::GetInt("where"), 1);
    Prefs::Close();
    fs::remove_all(other);
}

TEST_F(PrefsTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    Prefs::SetInt("lost", 1);
    Prefs::Close();
    const fs::path db = fs::path(dir) / "prefs.db";
    // Leftover log files could let SQLite recover old pages over the damaged file. Removing a file
    // that does not exist is no error.
    fs::remove(dir + "/prefs.db-wal");
    fs::remove(dir + "/prefs.db-shm");
    {
        // A run of equal bytes lacks the header that an SQLite file starts with, so it cannot be
        // opened as a database.
        std::ofstream f(db, std::ios::binary | std::ios::trunc);
        f << std::string(4096, '\x5a');
    }
    int errors = 0;
    // The listener captures the local counter by reference, so it must be removed before the test
    // returns. That is also why Open is checked with EXPECT: a failing ASSERT would return early
    // and skip the removal.
    const int id = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("moved it to") != std::string_view::npos)
            ++errors;
    });
    EXPECT_TRUE(Prefs::Open(dir));
    engine::Log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(fs::exists(fs::path(dir) / "prefs.db.corrupt"));
    // Rules out the in-memory fallback, which would also look empty.
    EXPECT_TRUE(Prefs::IsPersistent());
    EXPECT_FALSE(Prefs::HasKey("lost"));
    Prefs::SetInt("fresh", 3);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("fresh"), 3);
}
