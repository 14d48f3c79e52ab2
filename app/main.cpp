// trainsim: the game in a window, or headless with scenario scripts (docs/scenarios.md).
#include "app/CommandLine.h"
#include "app/Replay.h"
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
#include "world/AvgFps.h"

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

/// Plays a replay headless: the recorded frame times, the simulated clock moving with them.
int PlayReplayHeadless(trainsim::ReplaySession& replay) {
    engine::SceneManager::LoadScene(replay.file().scene);
    // The recorded frames, plus generous room for loading the level first.
    const uint64_t limit = uint64_t(replay.file().result.frames) + 100000;
    for (uint64_t i = 0; i < limit && !replay.finished() && !engine::Engine::quitRequested(); ++i) {
        const double dt = replay.FrameTime(1.0 / (replay.file().fps > 0 ? replay.file().fps : 60));
        if (engine::Clock::simulated()) engine::Clock::Advance(dt);
        engine::Engine::Frame(dt);
        if (!engine::SceneManager::lastError().empty()) {
            std::fprintf(stderr, "trainsim: %s\n", engine::SceneManager::lastError().c_str());
            return 2;
        }
    }
    return 0;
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
    // A replay decides the level, the screen and the frame rate; it is read before anything
    // starts so that a file that cannot be played costs nothing.
    trainsim::ReplayFile replayFile;
    if (!cl.replay.empty()) {
        std::string text;
        std::error_code sizeEc;
        const auto size = fs::file_size(cl.replay, sizeEc);
        if (sizeEc || size > (256u << 20) || !engine::Paths::ReadFile(cl.replay, text)) {
            std::fprintf(stderr, "trainsim: --replay %s: %s\n", cl.replay.c_str(),
                         sizeEc ? "no such file" : "cannot be read (at most 256 MB)");
            return 2;
        }
        if (!trainsim::ReplayFile::Parse(text, replayFile, error)) {
            std::fprintf(stderr, "trainsim: --replay %s: %s\n", cl.replay.c_str(), error.c_str());
            return 2;
        }
        if (replayFile.version != trainsim::ReplayContent::Version()) {
            std::fprintf(stderr,
                         "trainsim: --replay %s was recorded by %s; this is %s, which cannot "
                         "play it the same way\n",
                         cl.replay.c_str(), replayFile.version.c_str(),
                         trainsim::ReplayContent::Version().c_str());
            return 2;
        }
        cl.scene = replayFile.scene;
        cl.width = replayFile.width;
        cl.height = replayFile.height;
        if (replayFile.fps > 0) cl.fps = replayFile.fps;
    }
    if (!cl.content.empty() && !fs::is_directory(cl.content)) {
        std::fprintf(stderr, "trainsim: --content %s: no such folder\n", cl.content.c_str());
        return 2;
    }

    // Headless runs and replays keep everything in a fresh folder unless told otherwise (a
    // replay sets the stored train, which must not touch the player's own settings).
    std::string tempDir;
    std::string dataDir = cl.dataDir;
    if (dataDir.empty() && (cl.headless || !cl.replay.empty())) {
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
    engine::Log::SetVerbose(cl.verbose);
    AvgFps::showCounter = cl.showFps;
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
    std::unique_ptr<trainsim::ReplaySession> replay;
    if (!cl.replay.empty()) {
        const std::string now = trainsim::ReplayContent::Hash(replayFile.scene);
        if (now != replayFile.contentHash) {
            std::fprintf(stderr,
                         "trainsim: --replay %s: %s has changed since it was recorded (content "
                         "%s, now %s); record it again: trainsim --headless --autopilot --scene "
                         "%s --record %s\n",
                         cl.replay.c_str(), replayFile.scene.c_str(),
                         replayFile.contentHash.c_str(), now.empty() ? "missing" : now.c_str(),
                         replayFile.scene.c_str(), cl.replay.c_str());
            rc = 2;
        } else {
            engine::Prefs::SetInt("SelTrain", replayFile.train);
            replay = trainsim::ReplaySession::Play(std::move(replayFile));
        }
    } else if (!cl.record.empty()) {
        replay = trainsim::ReplaySession::Record(cl.record, cl.headless ? cl.fps : 0);
    }
    if (cl.autopilot) {
        if (!(*engine::ScenarioExtensions::autopilot())(error)) {
            std::fprintf(stderr, "trainsim: the autopilot cannot drive: %s\n", error.c_str());
            rc = 2;
        }
    }
    if (rc == 0) {
        if (!cl.headless) {
            rc = trainsim::WindowLoop::Run(cl, replay.get());
        } else if (replay && replay->playing()) {
            rc = PlayReplayHeadless(*replay);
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

    if (replay && rc != 2) {
        std::string message;
        const int replayRc = replay->Finish(message);
        std::fprintf(stderr, "%s\n", message.c_str());
        if (replay->playing() || rc == 0) rc = replayRc;
    }
    replay.reset();
    engine::Engine::Shutdown();
    engine::Prefs::Close();
    engine::Log::SetFile("");
    if (!tempDir.empty()) {
        std::error_code ec;
        fs::remove_all(tempDir, ec);
    }
    return rc;
}
