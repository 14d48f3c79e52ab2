#include "app/WindowLoop.h"

#include "app/Replay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <chrono>
#include <cstdio>
#include <thread>

#ifndef TRAINSIM_SOURCE_DIR
#define TRAINSIM_SOURCE_DIR "."
#endif

namespace trainsim {

int WindowLoop::Run(const CommandLine& cl, ReplaySession* replay) {
    std::string err;
    auto video = engine::Engine::CreateVideoBackend();
    if (!video)
        err = "this build has no video output yet";
    else if (!video->Open(cl.width, cl.height, false, err))
        video.reset();
    if (!video) {
        std::fprintf(stderr,
                     "trainsim: cannot open a window: %s\n"
                     "Run the game headless instead, for example the demo script:\n"
                     "  %s --headless --script %s/app/demo.scn\n"
                     "(trainsim --help lists the options.)\n",
                     err.c_str(), "trainsim", TRAINSIM_SOURCE_DIR);
        return 3;
    }
    if (!cl.scene.empty())
        engine::SceneManager::LoadScene(cl.scene);
    else
        engine::SceneManager::LoadScene(0);
    if (!engine::SceneManager::lastError().empty()) {
        std::fprintf(stderr, "trainsim: %s\n", engine::SceneManager::lastError().c_str());
        return 2;
    }

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int frames = 0;
    while (video->PumpEvents() && !engine::Engine::quitRequested()) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (replay) dt = replay->FrameTime(dt);
        engine::Engine::Frame(dt);
        video->Present();
        if (cl.frames >= 0 && ++frames >= cl.frames) break;
        if (replay && replay->playing() && replay->finished()) break;
        const int fps = engine::Time::targetFrameRate();
        if (fps > 0) {
            auto next = now + std::chrono::duration_cast<clock::duration>(
                                  std::chrono::duration<double>(1.0 / fps));
            if (next > clock::now()) std::this_thread::sleep_until(next);
        }
    }
    if (!cl.screenshot.empty() && !video->Screenshot(cl.screenshot, err)) {
        std::fprintf(stderr, "trainsim: screenshot %s: %s\n", cl.screenshot.c_str(), err.c_str());
        return 2;
    }
    return 0;
}

} // namespace trainsim
