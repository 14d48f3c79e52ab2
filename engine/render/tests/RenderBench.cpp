// Frame rate of a whole level through the renderer: "Level1" (or TRAINSIM_BENCH_SCENE) at
// 1280x720 (TRAINSIM_BENCH_SCREEN=WxH), offscreen by default or in a window with
// TRAINSIM_BENCH_WINDOW=1 (run that under xvfb-run). After one frame the message
// TRAINSIM_BENCH_MESSAGE ("OBJECT Method", default "GameManager FinishAction": the level's
// opening ends and the player drives; "none" keeps the opening) is sent. Each iteration is one full
// frame: game update, rendering and buffer swap, measured after a warm-up. Figures are recorded in
// docs/performance.md.
//
// TRAINSIM_BENCH_SCENES="Level1,Level7,..." measures several scenes, one benchmark each.
// TRAINSIM_BENCH_SCALE=N draws the 3D at N % (the render scale; default 100).
// TRAINSIM_BENCH_FRAMES=N measures N frames in a single run (the figure for peak memory).
// Counters: the
// frame rate, draw calls, triangles, the main thread's split of the frame in milliseconds
// (update, physics, submit, raster, present; raster is the main thread's wait for the
// rasteriser: in a window for the frame itself, offscreen for the frame before, one frame
// staying in flight), the scene's load time and the process's peak resident memory.
//
// Load: `load_ms` runs from the load of the level to its first picture on screen: `scene_ms`
// (the level built, the previous scene destroyed, the new objects woken) plus `first_frame_ms`
// (the level's first frame: starts, draws, the rasteriser's work and the present). Before it the
// benchmark shows the scenes of TRAINSIM_BENCH_FROM (default
// "Menu,TrainSelection,LevelSelection,Loading", the way a player comes to a level: "Loading" is
// last and opens the level itself when its bar is full, having made the level's document while
// it filled: `prepared_ms`, not part of load_ms; "none" opens the level directly, paying the
// sound device, the font and every shader variant the front end would have prepared).
//
// Parts: TRAINSIM_BENCH_PARTS=1 also writes what each part of the frame costs (`opaque_ms`,
// `sky_ms`, `shadows_ms`, `transparent_ms`, `world_texts_ms`, `overlays_ms`): the CPU time of
// every thread for a whole frame (waited for until drawn, `whole_ms`) less that of a frame without
// the part. The frames with and without each part take turns, so a busy machine slows them alike
// and the differences hold where single runs of two builds would not.
#include "engine/core/Engine.h"
#include "engine/core/FrameTiming.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace engine;

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

/// Peak resident memory of the process in MB (VmHWM), 0 when unknown.
double PeakMegabytes() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream in(line.substr(6));
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
    return 0;
}

/// CPU time used so far by every thread of the process (the rasteriser's included), in ms.
/// Per frame it shows the frame's cost even when other work on the machine stretches the
/// wall-clock time.
double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void BM_LevelFrame(benchmark::State& state, std::string scene) {
    int w = 1280, h = 720;
    std::sscanf(Env("TRAINSIM_BENCH_SCREEN", "1280x720").c_str(), "%dx%d", &w, &h);
    bool window = Env("TRAINSIM_BENCH_WINDOW", "0") == "1";
    EngineConfig cfg;
    cfg.contentDir = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";
    static const enginetest::TempFolder data("render-bench");
    cfg.dataDir = data.str();
    cfg.screenWidth = w;
    cfg.screenHeight = h;
    cfg.headless = false;
    Engine::Init(cfg);
    auto video = Engine::CreateVideoBackend();
    std::string error;
    if (!video || !video->Open(w, h, !window, error)) {
        state.SkipWithError(("no video output: " + error).c_str());
        Engine::Shutdown();
        return;
    }
    int percent = std::atoi(Env("TRAINSIM_BENCH_SCALE", "100").c_str());
    RenderScale::SetSetting(percent >= 50 && percent < 100 ? percent : 100);
    // The level as a player reaches it: the menu (which opens the sound device), the garage and
    // the level map have been shown, so their one-time costs are not the level's, and the
    // loading screen opens the level (it makes the level's document while its bar fills; the
    // load replaces the loading screen).
    std::stringstream from(
        Env("TRAINSIM_BENCH_FROM", "Menu,TrainSelection,LevelSelection,Loading"));
    bool viaLoading = false;
    for (std::string before; std::getline(from, before, ',');) {
        if (before.empty() || before == "none") continue;
        const TypeInfo* loading = before == "Loading" ? TypeRegistry::Find("Loading") : nullptr;
        const FieldInfo* levelToGo = loading ? loading->FindField("LevelToGO") : nullptr;
        if (levelToGo && levelToGo->set(nullptr, Value(scene))) {
            // The loading screen opens the level itself once its bar is full.
            viaLoading = true;
            SceneManager::LoadScene(before);
            break;
        }
        SceneManager::LoadScene(before);
        for (int i = 0; i < 30; ++i) {
            video->PumpEvents();
            Engine::Frame(1.0 / 60.0);
            video->Present();
        }
    }
    if (viaLoading) {
        // Frames until the one at whose end the level loads (the loading screen's last).
        for (int i = 0; i < 600 && SceneManager::lastLoadTiming().scene != scene; ++i) {
            video->PumpEvents();
            Engine::Frame(1.0 / 60.0);
            if (SceneManager::lastLoadTiming().scene != scene) video->Present();
        }
    } else {
        // Offscreen one frame stays in flight; a window waits for every frame, so nothing of
        // the front end is still being drawn when the level loads.
        Renderer::Finish();
        // The load runs at the end of the frame that asks for it; the next frame is the
        // level's first, waited for until its picture is drawn and shown.
        SceneManager::LoadScene(scene);
        video->PumpEvents();
        Engine::Frame(1.0 / 60.0);
    }
    if (SceneManager::lastLoadTiming().scene != scene) {
        state.SkipWithError(("the level did not load: " + SceneManager::lastError()).c_str());
        video.reset();
        Engine::Shutdown();
        return;
    }
    const auto shown0 = std::chrono::steady_clock::now();
    video->PumpEvents();
    Engine::Frame(1.0 / 60.0);
    video->Present();
    Renderer::Finish();
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - shown0)
            .count();
    const double sceneMs = SceneManager::lastLoadTiming().load;
    std::string message = Env("TRAINSIM_BENCH_MESSAGE", "GameManager FinishAction");
    for (int i = 0; i < 240; ++i) { // load and let the view settle
        if (i == 2 && message != "none") {
            size_t sp = message.find(' ');
            if (GameObject* go = GameObject::Find(message.substr(0, sp)))
                go->SendMessage(message.substr(sp + 1));
        }
        video->PumpEvents();
        Engine::Frame(1.0 / 60.0);
        video->Present();
    }
    if (Env("TRAINSIM_BENCH_PARTS", "0") == "1") {
        struct PartCost {
            const char* counter;
            unsigned part;
            double cpuMs = 0;
        };
        PartCost parts[] = {{"whole_ms", 0},
                            {"opaque_ms", Renderer::kOpaque},
                            {"sky_ms", Renderer::kSky},
                            {"shadows_ms", Renderer::kShadows},
                            {"transparent_ms", Renderer::kTransparent},
                            {"world_texts_ms", Renderer::kWorldTexts},
                            {"overlays_ms", Renderer::kOverlays}};
        constexpr int kRounds = 120;
        for (int round = 0; round < kRounds; ++round)
            for (PartCost& p : parts) {
                Renderer::SetSkippedParts(p.part);
                Renderer::Finish();
                const double c0 = ProcessCpuMs();
                video->PumpEvents();
                Engine::Frame(1.0 / 60.0);
                video->Present();
                Renderer::Finish();
                p.cpuMs += ProcessCpuMs() - c0;
            }
        Renderer::SetSkippedParts(0);
        const double whole = parts[0].cpuMs / kRounds;
        for (const PartCost& p : parts)
            state.counters[p.counter] = p.part ? whole - p.cpuMs / kRounds : whole;
    }
    long draws = 0, tris = 0, frames = 0, cams = 0;
    FramePhases sum;
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        video->PumpEvents();
        Engine::Frame(1.0 / 60.0);
        video->Present();
        const FramePhases& p = FrameTiming::last();
        sum.update += p.update, sum.physics += p.physics, sum.submit += p.submit;
        sum.raster += p.raster, sum.present += p.present;
        draws += Renderer::stats().drawCalls;
        tris += Renderer::stats().triangles;
        cams += Renderer::stats().cameras;
        ++frames;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = frames ? double(draws) / frames : 0;
    state.counters["triangles"] = frames ? double(tris) / frames : 0;
    state.counters["cameras"] = frames ? double(cams) / frames : 0;
    double n = frames ? double(frames) : 1;
    state.counters["update_ms"] = sum.update / n;
    state.counters["physics_ms"] = sum.physics / n;
    state.counters["submit_ms"] = sum.submit / n;
    state.counters["raster_ms"] = sum.raster / n;
    state.counters["present_ms"] = sum.present / n;
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpu0) / n;
    state.counters["load_ms"] = sceneMs + firstFrameMs;
    state.counters["scene_ms"] = sceneMs;
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["prepared_ms"] = SceneManager::lastLoadTiming().prepared;
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetLabel(scene + (window ? " window " : " offscreen ") + std::to_string(w) + "x" +
                   std::to_string(h));
    video.reset();
    Engine::Shutdown();
}
} // namespace

int main(int argc, char** argv) {
    std::string list = Env("TRAINSIM_BENCH_SCENES", Env("TRAINSIM_BENCH_SCENE", "Level1").c_str());
    std::stringstream in(list);
    std::string scene;
    // A fixed frame count runs each level once: the library otherwise runs it a first time to
    // size the measured run, and the second window of the process starts with what the first
    // left in the drivers' heaps (a few MB on the peak that the game, with one window, has not).
    const int frames = std::atoi(Env("TRAINSIM_BENCH_FRAMES", "0").c_str());
    while (std::getline(in, scene, ','))
        if (!scene.empty()) {
            auto* b = benchmark::RegisterBenchmark(("BM_LevelFrame/" + scene).c_str(),
                                                   BM_LevelFrame, scene)
                          ->Unit(benchmark::kMillisecond)
                          ->UseRealTime();
            if (frames > 0)
                b->Iterations(frames);
            else
                b->MinTime(5.0);
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
