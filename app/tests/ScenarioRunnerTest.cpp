// The runner in this process on the test scenes: what scripts that name unknown things, or
// subsystems of later builds, answer; and the interactive mode through a real pipe.
#include "app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each call of Run makes a new runner, but the loaded scene belongs to the engine and outlives it,
// so a later Run in the same test can look at what an earlier one left behind.
class ScenarioRunnerTest : public enginetest::EngineFixture {
  protected:
    /// Runs a script and returns its exit status; `out` gets what it printed.
    int Run(const std::string& script, std::string& out) {
        trainsim::ScenarioRunner runner;
        ::testing::internal::CaptureStdout();
        int rc = runner.RunText(script);
        // Ends the capture that began before the runner started; without this the output of the
        // test itself would go on being swallowed.
        out = ::testing::internal::GetCapturedStdout();
        return rc;
    }
};

TEST_F(ScenarioRunnerTest, UnknownThingsAndLateSubsystemsExitWithTwo) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"jump 3", "line 1: error: unknown command 'jump'"},
        {"load Nowhere", "unknown scene 'Nowhere'"},
        {"load ScenarioTest\nexpect Nobody.active == true", "line 2: error: no object 'Nobody'"},
        {"load ScenarioTest\nexpect Probe:Nothing.x == 1", "unknown component type 'Nothing'"},
        {"load ScenarioTest\nexpect Probe:ScenarioProbe.nope == 1",
         "ScenarioProbe has no field 'nope'"},
        {"load ScenarioTest\nexpect Probe.nope == 1", "'nope' is not a property of object 'Probe'"},
        {"load ScenarioTest\nexpect Probe:Camera.depth == 1", "object 'Probe' has no Camera"},
        {"load ScenarioTest\ncall Probe:ScenarioProbe.Fly", "ScenarioProbe has no method 'Fly'"},
        {"load ScenarioTest\ncall Probe:ScenarioProbe.Add 1 2", "takes 1 argument(s), not 2"},
        {"load ScenarioTest\ncall Probe:ScenarioProbe.Add \"x\"", "argument 1 must be"},
        {"call Nope::Go", "unknown class 'Nope'"},
        {"expect ScenarioProbe::nope == 1", "ScenarioProbe has no static field 'nope'"},
        {"load ScenarioTest\nset Probe:ScenarioProbe.count \"many\"", "cannot write"},
        {"load ScenarioTest\nset Probe.active false", "Probe.active cannot be written"},
        {"load ScenarioTest\nexpect Probe:ScenarioProbe.numbers[7] == 1",
         "index 7 is out of range"},
        {"load ScenarioTest\nsend Ghost Ping", "no object 'Ghost'"},
        {"load ScenarioTest\npress Probe", "object 'Probe' has no control to press"},
        {"load ScenarioTest\ntouch move by 0.1 0.1", "finger 0 is not down"},
        {"key down Banana", "unknown key 'Banana'"},
        {"touch up 10", "finger ids go from 0 to 9"},
        {"touch down 0.5 0.5 -1", "finger ids go from 0 to 9"},
        {"frames -1", "usage: frames N"},
        {"expect frame", "needs a true/false accessor"},
        {"expect frame ==", "missing value after =="},
        {"expect frame < [1,2]", "cannot order"},
        {"until frame == 1 within", "unexpected 'within' after the value"},
        {"expect objects Nothing == \"\"", "unknown component type 'Nothing'"},
        {"expect Probe#0.active == true", "after '#' comes the occurrence, 1 or more"},
        {"expect A//B.active == true", "is not an object path"},
        {"load ScenarioTest\nexpect Group/Child#9.active == true", "no object 'Group/Child#9'"},
        {"network sideways", "usage: network online"},
        {"clock utc \"soon\"", "usage: clock utc"},
        {"load ScenarioTest\nscreenshot /nonexistent-folder/shot.png",
         "screenshot /nonexistent-folder/shot.png: "},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(Run(c.script, out), 2) << c.script << "\n" << out;
        // Looks for a part of the output only, since many of the expected texts leave out the line
        // prefix or the end of the message.
        EXPECT_NE(out.find(c.message), std::string::npos) << c.script << "\n" << out;
    }
}

TEST_F(ScenarioRunnerTest, AMalformedSceneFailsToLoadAndTheOldSceneStays) {
    auto list = engine::SceneManager::buildList();
    // SetBuildList gets a full list, so the broken scene is added to a copy of the current one;
    // ScenarioTest has to stay loadable by name.
    list.push_back({"ScenarioBroken", "scenes/test/ScenarioBroken.scene.json"});
    engine::SceneManager::SetBuildList(list);
    std::string out;
    EXPECT_EQ(Run("load ScenarioTest\nload ScenarioBroken\n", out), 2);
    EXPECT_NE(out.find("line 2: error: load ScenarioBroken: scenes/test/ScenarioBroken.scene.json: "
                       "object 'Probe': component 'ScenarioProbe': field 'count'"),
              std::string::npos)
        << out;
    // This script loads nothing: it passes only if the scene from the first script, with its field
    // values, survived the failed load.
    EXPECT_EQ(Run("expect scene == \"ScenarioTest\"\nexpect Probe:ScenarioProbe.count == 3", out),
              0)
        << out;
}

TEST_F(ScenarioRunnerTest, UntilReportsAnObjectThatNeverAppearsOnceTimeIsUp) {
    // until keeps looking for an object that may yet appear, and calls it unknown (exit 2)
    // only when its time is over.
    std::string out;
    // The leading // is part of the object path, not a comment, and comes back unchanged in the
    // message.
    EXPECT_EQ(Run("load ScenarioTest\nuntil //Other.active == true within 0.1", out), 2);
    EXPECT_NE(out.find("no object '//Other' in the loaded scenes (still after 0.1 s)"),
              std::string::npos)
        << out;
}

TEST_F(ScenarioRunnerTest, ModulesRegisterCommandsAndAccessors) {
    int calls = 0;
    engine::ScenarioExtensions::RegisterCommand("honk", [&](const engine::ScenarioArgs& a) {
        ++calls;
        // The words leave out the command's own name: honk "long" 3 gives two. The size is tested
        // first because honk x has no values[1] to read.
        if (a.words.size() != 2 || a.values[1] != engine::Value(3))
            return engine::ScenarioReply::Error("usage: honk NAME TIMES");
        return engine::ScenarioReply{};
    });
    engine::ScenarioExtensions::RegisterAccessor(
        "honks", [&](const engine::ScenarioArgs&, engine::Value& out) {
            out = calls;
            return engine::ScenarioReply{};
        });
    std::string out;
    EXPECT_EQ(Run("honk \"long\" 3\nexpect honks == 1\nhonk x\n", out), 2);
    EXPECT_NE(out.find("line 3: error: usage: honk NAME TIMES"), std::string::npos) << out;
    EXPECT_EQ(calls, 2);
}

/// The first word of every `code` span in the first column of the Commands table of
/// docs/scenarios.md.
std::set<std::string> DocumentedCommands(const std::string& path) {
    // A file that cannot be opened yields no lines and so an empty set, which the caller reports
    // as a missing table.
    std::ifstream in(path);
    std::set<std::string> names;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        // Any second-level heading switches the state, so the table ends at the next one. Deeper
        // headings such as "### " do not match and leave it as it is.
        if (line.rfind("## ", 0) == 0) inTable = line == "## Commands";
        // The header and separator rows do not begin with a code span and are skipped here.
        if (!inTable || line.rfind("| `", 0) != 0) continue;
        // Takes what lies between the first two bars: for "| `load NAME` | text" that is " `load
        // NAME` ".
        std::string cell = line.substr(1, line.find('|', 1) - 1);
        for (size_t open = cell.find('`'); open != std::string::npos;) {
            size_t close = cell.find('`', open + 1);
            // A span without its closing backtick, for example one cut short by a bar inside it,
            // adds no name.
            if (close == std::string::npos) break;
            std::istringstream words(cell.substr(open + 1, close - open - 1));
            std::string first;
            words >> first;
            names.insert(first);
            open = cell.find('`', close + 1);
        }
    }
    return names;
}

// Compares in both directions: each built-in command and each module command with a usage line
// needs a row in the docs, and each documented name needs a command behind it.
TEST(ScenarioCommands, TheTableTheModulesAndTheDocsNameTheSameCommands) {
    const auto documented = DocumentedCommands(TRAINSIM_SOURCE_DIR "/docs/scenarios.md");
    ASSERT_FALSE(documented.empty()) << "no Commands table in docs/scenarios.md";
    std::set<std::string> known;
    for (const auto& c : trainsim::ScenarioRunner::Commands()) {
        known.insert(c.name);
        EXPECT_TRUE(documented.count(c.name)) << c.name << " has no row in docs/scenarios.md";
    }
    const std::string usage = trainsim::ScenarioRunner::CommandsUsage();
    for (const auto& name : engine::ScenarioExtensions::CommandNames()) {
        // Added before the usage check below, so that a command without a usage line still counts
        // as known.
        known.insert(name);
        std::string_view line = engine::ScenarioExtensions::CommandUsage(name);
        if (line.empty()) continue; // registered by a test, not a module
        EXPECT_TRUE(documented.count(name)) << name << " has no row in docs/scenarios.md";
        // The indent and the line break are part of the search, so a usage line that is merely the
        // start of a longer one does not pass.
        EXPECT_NE(usage.find("  " + std::string(line) + "\n"), std::string::npos) << usage;
    }
    for (const auto& name : documented)
        EXPECT_TRUE(known.count(name)) << "docs/scenarios.md documents '" << name
                                       << "', which no table row or module provides";
    for (const auto& c : trainsim::ScenarioRunner::Commands()) {
        // When an extension has registered the same name, the table's own usage line is not
        // required; the loop over the extensions looks for theirs.
        if (!engine::ScenarioExtensions::FindCommand(c.name)) {
            EXPECT_NE(usage.find("  " + std::string(c.usage) + "\n"), std::string::npos) << usage;
        }
    }
}

#ifdef TRAINSIM_EXE
// Runs the real program as a child with its standard input and output on two pipes, and takes
// turns with it: write a command, then wait for the answer.
TEST(ScenarioInteractive, AnswersEachCommandBeforeTheNextArrives) {
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        // The child must not keep the writing end of its own input, or it would never see that
        // input end.
        close(toChild[1]);
        close(fromChild[0]);
        execl(TRAINSIM_EXE, TRAINSIM_EXE, "--headless", "--script", "-", nullptr);
        // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
        // the buffers copied from the test process.
        _exit(127);
    }
    close(toChild[0]);
    // Once the parent's copy is closed, the end of the child closes the pipe, and readLine gets
    // end of file instead of waiting forever.
    close(fromChild[1]);
    FILE* in = fdopen(fromChild[0], "r");
    auto send = [&](const char* line) {
        // ASSERT_EQ returns from this lambda only, so after a failed write the test itself goes
        // on.
        ASSERT_EQ(write(toChild[1], line, strlen(line)), static_cast<ssize_t>(strlen(line)));
    };
    auto readLine = [&]() {
        char buf[4096];
        // fgets keeps the line break, which is why the expected answers end in one.
        return fgets(buf, sizeof buf, in) ? std::string(buf) : std::string("<eof>");
    };
    // Each answer is read before the next command is written: the runner must flush.
    send("load ScenarioTest\ndump frame\n");
    // Loading the scene has already run one frame.
    EXPECT_EQ(readLine(), "1\n");
    send("frames 4\necho at \"frame\"\n");
    EXPECT_EQ(readLine(), "at frame\n");
    send("dump Probe:ScenarioProbe.label\n");
    // dump prints a string with its quotes, while echo above printed the bare text.
    EXPECT_EQ(readLine(), "\"hello\"\n");
    send("expect frame == 99\n");
    // Lines are counted over the whole session, not per write: two commands, two more, one dump,
    // and this is the sixth.
    EXPECT_EQ(readLine(), "line 6: failed: expect frame == 99\n");
    // One frame from the load and four from the frames command.
    EXPECT_EQ(readLine(), "  actual: 5\n");
    // End of input is what ends the session. It has to come before waitpid, or the child would
    // wait for a command and the test for the child.
    close(toChild[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(in);
    ASSERT_TRUE(WIFEXITED(status));
    // The failed expect did not end the program at once but decides its exit status.
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
#endif

} // namespace
