// Frame rate of a whole level through the renderer: "Level1" (or TRAINSIM_BENCH_SCENE) at
// 1280x720 (TRAINSIM_BENCH_SCREEN=WxH), offscreen by default or in a window with
// TRAINSIM_BENCH_WINDOW=1 (run that under xvfb-run). After one frame the message
// TRAINSIM_BENCH_MESSAGE ("OBJECT Method", default "GameManager FinishAction": the level's
// opening ends and the player drives; "none" keeps the opening) is sent. Each iteration is one full
// frame: game update, rendering and buffer swap, measured after a warm-up. Figures are recorded in
// docs/performance.md.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace engine;

namespace {

std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

void BM_LevelFrame(benchmark::State& state) {
    int w = 1280, h = 720;
    std::sscanf(Env("TRAINSIM_BENCH_SCREEN", "1280x720").c_str(), "%dx%d", &w, &h);
    bool window = Env("TRAINSIM_BENCH_WINDOW", "0") == "1";
    EngineConfig cfg;
    cfg.contentDir = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";
    cfg.dataDir = "/tmp/trainsim-render-bench";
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
    std::string scene = Env("TRAINSIM_BENCH_SCENE", "Level1");
    SceneManager::LoadScene(scene);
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
    long draws = 0, tris = 0, frames = 0, cams = 0;
    for (auto _ : state) {
        video->PumpEvents();
        Engine::Frame(1.0 / 60.0);
        video->Present();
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
    state.SetLabel(scene + (window ? " window " : " offscreen ") + std::to_string(w) + "x" +
                   std::to_string(h));
    video.reset();
    Engine::Shutdown();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
