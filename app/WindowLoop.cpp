/*
 * Opens a window, loads the starting scene and steps the engine in real time until the window
 * closes, the game quits, a frame limit is reached or a playback finishes. The window's placement
 * comes from the stored preferences and goes back to them during the loop and after it. The result
 * is the exit status: 3 without a window, 2 when the scene or the screenshot fails, otherwise 0.
 */
#include "app/WindowLoop.h"

#include "app/Replay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

#include <chrono>
#include <cstdio>
#include <thread>

#ifndef TRAINSIM_SOURCE_DIR
#define TRAINSIM_SOURCE_DIR "."
#endif

namespace trainsim {

namespace {
// Stored settings of the window's size and place on the desktop, as the player left them.
constexpr const char* kWindowKeys[4] = {"WindowX", "WindowY", "WindowWidth", "WindowHeight"};

// Fills v in the order of kWindowKeys. A missing key ends the reading early with v partly written,
// so v counts only when the result is true.
bool StoredPlacement(int v[4]) {
    for (int i = 0; i < 4; ++i) {
        if (!engine::Prefs::HasKey(kWindowKeys[i])) return false;
        v[i] = engine::Prefs::GetInt(kWindowKeys[i]);
    }
    // A stored size that is no size (a damaged store) is ignored.
    return v[2] >= 200 && v[3] >= 150 && v[2] <= 16384 && v[3] <= 16384;
}

// Writes just the values that differ from last, then updates last, so a window left alone causes
// no writes. If the backend cannot tell the placement, both stay as they were.
void StorePlacement(engine::VideoBackend& video, int last[4]) {
    int v[4];
    if (!video.GetPlacement(v[0], v[1], v[2], v[3])) return;
    for (int i = 0; i < 4; ++i)
        if (v[i] != last[i]) {
            engine::Prefs::SetInt(kWindowKeys[i], v[i]);
            last[i] = v[i];
        }
}
} // namespace

int WindowLoop::Run(const CommandLine& cl, ReplaySession* replay) {
    std::string err;
    // The size the player left the window at, unless --screen asks for one; the opening
    // fits it to the screen in any case.
    int placed[4] = {0, 0, 0, 0};
    const bool stored = !cl.screenGiven && StoredPlacement(placed);
    auto video = engine::Engine::CreateVideoBackend();
    if (!video)
        err = "this build has no video output yet";
    else if (!video->Open(stored ? placed[2] : cl.width, stored ? placed[3] : cl.height, false,
                          err))
        video.reset();
    // A missing backend and a failed Open both end here with a null video and the reason in err.
    if (!video) {
        std::fprintf(stderr,
                     "trainsim: cannot open a window: %s\n"
                     "Run the game headless instead, for example the demo script:\n"
                     "  %s --headless --script %s/app/demo.scn\n"
                     "(trainsim --help lists the options.)\n",
                     err.c_str(), "trainsim", TRAINSIM_SOURCE_DIR);
        return 3;
    }
    if (stored) video->SetPlacement(placed[0], placed[1], placed[2], placed[3]);
    int storedPlace[4] = {-1, -1, -1, -1};
    StorePlacement(*video, storedPlace);
    if (!cl.scene.empty())
        engine::SceneManager::LoadScene(cl.scene);
    else
        engine::SceneManager::LoadScene(0);
    if (!engine::SceneManager::lastError().empty()) {
        std::fprintf(stderr, "trainsim: %s\n", engine::SceneManager::lastError().c_str());
        return 2;
    }

    using clock = std::chrono::steady_clock;
    // Taken after the scene load call, so its duration does not count towards the first frame
    // time.
    auto last = clock::now();
    int frames = 0, placementFrames = 0;
    // Events are pumped before the frame, so that fresh input reaches the frame about to run.
    while (video->PumpEvents() && !engine::Engine::quitRequested()) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (replay) dt = replay->FrameTime(dt);
        engine::Engine::Frame(dt);
        video->Present();
        // Twice a second is enough to keep a moved or resized window for the next run.
        if (++placementFrames % 30 == 0) StorePlacement(*video, storedPlace);
        // A negative limit means none. The test follows the frame, so a limit of 0 still runs one.
        if (cl.frames >= 0 && ++frames >= cl.frames) break;
        if (replay && replay->playing() && replay->finished()) break;
        const int fps = engine::Time::targetFrameRate();
        if (fps > 0) {
            // The deadline counts from the start of this frame, so time already spent shortens the
            // wait: at 50 fps a frame that took 8 ms sleeps about 12 ms. A frame that overran its
            // slot goes straight on.
            auto next = now + std::chrono::duration_cast<clock::duration>(
                                  std::chrono::duration<double>(1.0 / fps));
            if (next > clock::now()) std::this_thread::sleep_until(next);
        }
    }
    StorePlacement(*video, storedPlace);
    if (!cl.screenshot.empty() && !video->Screenshot(cl.screenshot, err)) {
        std::fprintf(stderr, "trainsim: screenshot %s: %s\n", cl.screenshot.c_str(), err.c_str());
        return 2;
    }
    return 0;
}

} // namespace trainsim
