// The keyboard scenario scripts of keys/ on the real levels (whose GameManager carries
// `KeyboardShortcuts` and `HelpOverlay`), played by the scenario runner in this process.
#include "app/ScenarioRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace engine;

// Each script gets a newly started headless engine, with its preferences in a temporary folder and
// the clock, time offset and language fixed, so the result does not depend on the machine or on an
// earlier script.
class KeyScenario : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("keys-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        EngineConfig cfg;
        cfg.dataDir = dir_.string();
        cfg.headless = true;
        Log::SetConsoleEnabled(false);
        Engine::Init(cfg);
        Prefs::Open(dir_.string());
        Clock::SetSimulated(true);
        Clock::SetLocalOffsetMinutes(0);
        Device::SetLanguage("English");
    }
    void TearDown() override {
        Engine::Shutdown();
        Prefs::Close();
        Log::SetConsoleEnabled(true);
        // The folder goes last, once the engine and the preferences opened in it are closed.
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_P(KeyScenario, ScriptPasses) {
    const std::string path = std::string(TRAINSIM_KEYS_SCRIPTS) + "/" + GetParam() + ".scn";
    trainsim::ScenarioRunner runner;
    ::testing::internal::CaptureStdout();
    const int rc = runner.RunFile(path);
    // The captured output goes into the failure message; a passing run stays silent unless
    // KEYS_VERBOSE is set.
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << path << "\n" << out;
    if (std::getenv("KEYS_VERBOSE")) std::fputs(out.c_str(), stderr);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyScenario,
                         ::testing::Values("held_buttons", "taps", "throttle", "help_overlay"));

} // namespace
