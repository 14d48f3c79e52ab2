/*
 * Drives the game by stepping the shared World through one frame at a time and calling behaviours
 * and systems in a fixed order. Frame turns real time into capped, scaled game time, spends it in
 * fixed steps, then runs the once-per-frame passes and books each stretch with FrameTiming.
 * Changes that would upset a running pass are put off: posted functions wait for the next frame,
 * destroys and scene loads for the end of this one. Init must come before the first Frame.
 */
#include "engine/core/Engine.h"
#include "engine/core/FrameTiming.h"

#include "engine/core/Assert.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/internal/World.h"

#include <algorithm>
#include <cstdio>

namespace engine {

bool Engine::Init(const EngineConfig& cfg) {
    auto& w = World::Get();
    // A second Init without a Shutdown tears the old state down first. Empty folder settings leave
    // the current paths alone.
    if (w.initialized) Shutdown();
    w.config = cfg;
    if (!cfg.contentDir.empty()) Paths::setContent(cfg.contentDir);
    if (!cfg.dataDir.empty()) Paths::setPersistentData(cfg.dataDir);
    Screen::SetSize(cfg.screenWidth, cfg.screenHeight);
    TypeRegistry::Finalize();
    w.initialized = true;
    SceneManager::LoadBuildList();
    return true;
}

void Engine::Shutdown() {
    auto& w = World::Get();
    w.ResetAll();
    for (System* s : w.systems)
        s->OnShutdown();
    Input::Reset();
    w.initialized = false;
}

bool Engine::initialized() {
    return World::Get().initialized;
}
const EngineConfig& Engine::config() {
    return World::Get().config;
}
bool Engine::quitRequested() {
    return World::Get().quit;
}
void Engine::RequestQuit() {
    World::Get().quit = true;
}

void Engine::AddSystem(System* s) {
    auto& v = World::Get().systems;
    if (std::find(v.begin(), v.end(), s) != v.end()) return;
    v.push_back(s);
    // Sorting happens only here, so a later change to a system's order has no effect until another
    // system is added. Equal orders keep their order of registration. The list holds plain
    // pointers: a system must be removed before it is deleted, and not from inside a system hook,
    // since Frame is then iterating over this list.
    std::stable_sort(v.begin(), v.end(), [](System* a, System* b) { return a->order < b->order; });
}

void Engine::RemoveSystem(System* s) {
    auto& v = World::Get().systems;
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

void Engine::PostToMainThread(std::function<void()> fn) {
    ENGINE_ASSERT(fn, "Engine::PostToMainThread needs a function to call");
    if (!fn) return;
    auto& w = World::Get();
    std::lock_guard lock(w.mainQueueMu);
    w.mainQueue.push_back(std::move(fn));
}

void Engine::RunOnGUI() {
    // Index loop: a pass may enable or disable behaviours (disabled ones leave a null slot
    // until the list is compacted).
    World& w = World::Get();
    auto& list = w.updateList;
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b || !b->isActiveAndEnabled()) continue;
        if (!w.pendingStart.empty() &&
            std::find(w.pendingStart.begin(), w.pendingStart.end(), b) != w.pendingStart.end())
            continue;
        b->OnGUI();
    }
}

// A function-local static is built on first use, so a module can register its factory during
// static initialisation, whichever source file is initialised first.
static std::function<std::unique_ptr<VideoBackend>()>& VideoFactory() {
    static std::function<std::unique_ptr<VideoBackend>()> f;
    return f;
}

void Engine::SetVideoBackendFactory(std::function<std::unique_ptr<VideoBackend>()> factory) {
    VideoFactory() = std::move(factory);
}

std::unique_ptr<VideoBackend> Engine::CreateVideoBackend() {
    return VideoFactory() ? VideoFactory()() : nullptr;
}

void Engine::Frame(double realDt) {
    auto& w = World::Get();
    if (realDt < 0) realDt = 0;
    ++w.frameCount;
    w.realtime += realDt;
    w.unscaledTime += realDt;
    w.unscaledDeltaTime = static_cast<float>(realDt);
    // The cap applies before the scale: with a maximum of 0.1 and a time scale of 2, a 0.5 s hitch
    // gives 0.2 s of game time, while the unscaled clocks above take the full 0.5.
    const double capped = std::min<double>(realDt, w.maximumDeltaTime);
    const double scaled = capped * w.timeScale;
    FrameTiming::BeginFrame();
    const double frameStartMs = FrameTiming::NowMs();
    const bool firstAfterLoad = w.firstFramePending;
    w.firstFramePending = false;

    {
        // The queue is swapped out under the lock and run after it is released, so a function may
        // post again without blocking on the mutex; what it posts runs next frame.
        std::vector<std::function<void()>> q;
        {
            std::lock_guard lock(w.mainQueueMu);
            q.swap(w.mainQueue);
        }
        for (auto& fn : q)
            fn();
    }

    w.RunPendingStarts();

    // 1. Fixed steps on scaled time.
    const double physicsStartMs = FrameTiming::NowMs();
    FrameTiming::Add(FrameTiming::Update, physicsStartMs - frameStartMs);
    w.accumulator += scaled;
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    // Time short of a full step carries over: 0.05 s at a step of 0.02 runs two steps and leaves
    // 0.01. The small tolerance stops rounding error from delaying a step that is due.
    while (w.accumulator >= step - 1e-9 && steps < w.maxFixedSteps) {
        w.inFixed = true;
        w.fixedTime += step;
        // A behaviour enabled during the pass may already be in the list before its Start has run;
        // started_ keeps it waiting.
        for (size_t i = 0; i < w.updateList.size(); ++i)
            if (Behaviour* b = w.updateList[i]; b && b->started_) b->FixedUpdate();
        for (System* s : w.systems)
            s->OnFixedStep(static_cast<float>(step));
        w.inFixed = false;
        w.accumulator -= step;
        ++steps;
    }
    // After a long hitch the backlog is cut to one step, so physics drops the lost time instead of
    // running at the step limit for frames on end.
    if (steps == w.maxFixedSteps && w.accumulator > step) w.accumulator = step;
    w.Compact();
    const double updateStartMs = FrameTiming::NowMs();
    FrameTiming::Add(FrameTiming::Physics, updateStartMs - physicsStartMs);

    // 2. Input.
    w.time += scaled;
    w.deltaTime = static_cast<float>(scaled);
    // Each frame moves the smoothed value a fifth of the way to the new one: 0.020 followed by
    // 0.030 gives 0.022. The first frame has nothing to blend with.
    w.smoothDeltaTime =
        w.frameCount == 1 ? w.deltaTime : w.smoothDeltaTime * 0.8f + w.deltaTime * 0.2f;
    Input::BeginFrame();
    for (System* s : w.systems)
        s->OnInput();

    // 3. Updates, delayed calls, routines.
    w.RunPendingStarts();
    for (size_t i = 0; i < w.updateList.size(); ++i)
        if (Behaviour* b = w.updateList[i]; b && b->started_) b->Update();
    w.RunInvokes();
    w.RunRoutines();

    // 4. Late updates, tweens, rendering.
    for (size_t i = 0; i < w.updateList.size(); ++i)
        if (Behaviour* b = w.updateList[i]; b && b->started_) b->LateUpdate();
    for (System* s : w.systems)
        s->OnLateFrame();
    // The renderer books its own time (submit, raster); the rest of the frame is update.
    const double renderStartMs = FrameTiming::NowMs();
    FrameTiming::Add(FrameTiming::Update, renderStartMs - updateStartMs);
    for (System* s : w.systems)
        s->OnRender();
    const double renderEndMs = FrameTiming::NowMs();

    // 5. End of frame.
    w.ProcessDestroys();
    w.Compact();
    // Time spent after this point, in OnEndFrame or a scene load, is not booked here and shows up
    // as idle unless the callee books it.
    FrameTiming::Add(FrameTiming::Update, FrameTiming::NowMs() - renderEndMs);
    for (System* s : w.systems)
        s->OnEndFrame();
    if (firstAfterLoad) {
        SceneLoadTiming& t = w.loadTiming;
        t.firstFrame = FrameTiming::NowMs() - frameStartMs;
        char line[256];
        std::snprintf(line, sizeof line,
                      "load timing: scene %s ready in %.1f ms: building %.1f, unloading %.1f, "
                      "waking %.1f, tidying %.1f, first frame %.1f",
                      t.scene.c_str(), t.load + t.firstFrame, t.build, t.unload, t.wake, t.tidy,
                      t.firstFrame);
        std::string text = line;
        if (t.prepared > 0) {
            std::snprintf(line, sizeof line, " (its document made ahead in %.1f ms)", t.prepared);
            text += line;
        }
        Log::Debug(text);
    }
    if (w.loadRequested) {
        w.DoSceneLoad();
        // Destroys queued by the load are carried out now, so the next frame does not begin with
        // them pending.
        w.ProcessDestroys();
        w.Compact();
    }
}

} // namespace engine
