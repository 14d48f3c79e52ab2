// trainsim: the game in a window, or headless with scenario scripts (docs/scenarios.md).
#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "app/WindowLoop.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/ScenarioExtensions.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;
using trainsim::CommandLine;

namespace {

/// A scene name as a script string.
std::string Quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

/// Headless without a script: open a scene, run frames, maybe take a screenshot. With the
/// autopilot the scene defaults to the first of the build list, and without --frames the run
/// lasts until the game quits.
int RunScene(const CommandLine& cl, trainsim::ScenarioRunner& runner) {
    std::string scene = cl.scene;
    if (scene.empty() && cl.autopilot && !engine::SceneManager::buildList().empty())
        scene = engine::SceneManager::buildList().front().name;
    if (scene.empty()) {
        std::fprintf(stderr, "trainsim: nothing to run headless: give --script FILE (or - for "
                             "standard input), or --scene NAME [--frames N] [--screenshot FILE]\n");
        return 2;
    }
    std::string script = "load " + Quoted(scene) + "\n";
    if (cl.frames > 0) script += "frames " + std::to_string(cl.frames) + "\n";
    if (!cl.screenshot.empty()) script += "screenshot " + Quoted(cl.screenshot) + "\n";
    int rc = runner.RunText(script);
    if (rc == 0 && cl.autopilot && cl.frames < 0) {
        while (!engine::Engine::quitRequested())
            runner.Frame();
        // A drive that did not complete its level is a failure of the run (exit 1).
        rc = runner.RunText("expect autopilot.outcome == \"LevelComplete\"\n");
    }
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!cl.Parse(argc, argv, error)) {
        std::fprintf(stderr, "trainsim: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        std::fputs(trainsim::ScenarioRunner::CommandsUsage().c_str(), stdout);
        return 0;
    }
    if (cl.autopilot && !engine::ScenarioExtensions::autopilot()) {
        std::fprintf(stderr, "trainsim: not available yet: the autopilot\n");
        return 2;
    }
    if (!cl.content.empty() && !fs::is_directory(cl.content)) {
        std::fprintf(stderr, "trainsim: --content %s: no such folder\n", cl.content.c_str());
        return 2;
    }

    // Headless runs keep everything in a fresh folder unless told otherwise.
    std::string tempDir;
    std::string dataDir = cl.dataDir;
    if (dataDir.empty() && cl.headless) {
        std::string tmpl = (fs::temp_directory_path() / "trainsim-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr,
                         "trainsim: cannot create a temporary data folder in %s; give "
                         "--data-dir DIR\n",
                         fs::temp_directory_path().c_str());
            return 2;
        }
        dataDir = tempDir = tmpl;
    }
    if (!dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(dataDir, ec);
        if (!fs::is_directory(dataDir)) {
            std::fprintf(stderr, "trainsim: --data-dir %s: cannot create that folder\n",
                         dataDir.c_str());
            return 2;
        }
        engine::Paths::setPersistentData(dataDir);
    }

    engine::Log::SetConsoleToStderr(!cl.script.empty() || cl.headless);
    engine::Log::SetFile(engine::Paths::persistentData() + "/trainsim.log");

    engine::EngineConfig cfg;
    cfg.contentDir = cl.content;
    cfg.dataDir = dataDir;
    cfg.screenWidth = cl.width;
    cfg.screenHeight = cl.height;
    cfg.headless = cl.headless;
    engine::Engine::Init(cfg);
    engine::Prefs::Open(engine::Paths::persistentData());

    int rc = 0;
    if (cl.headless) {
        // Scripted runs repeat: the wall clock moves with frame time, the local zone is UTC and
        // the device reads the same everywhere until a script says otherwise.
        engine::Clock::SetSimulated(true);
        engine::Clock::SetLocalOffsetMinutes(0);
        engine::Device::SetLanguage("English");
        engine::Device::SetArch("x86_64");
    }
    if (cl.autopilot) {
        if (!(*engine::ScenarioExtensions::autopilot())(error)) {
            std::fprintf(stderr, "trainsim: the autopilot cannot drive: %s\n", error.c_str());
            rc = 2;
        }
    }
    if (rc == 0) {
        if (!cl.headless) {
            rc = trainsim::WindowLoop::Run(cl);
        } else {
            trainsim::ScenarioRunner runner(cl.fps);
            if (cl.script == "-")
                rc = runner.RunInteractive(std::cin);
            else if (!cl.script.empty())
                rc = runner.RunFile(cl.script);
            else
                rc = RunScene(cl, runner);
        }
    }

    engine::Engine::Shutdown();
    engine::Prefs::Close();
    engine::Log::SetFile("");
    if (!tempDir.empty()) {
        std::error_code ec;
        fs::remove_all(tempDir, ec);
    }
    return rc;
}
