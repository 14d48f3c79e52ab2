// One frame of 1,000 running tweens (a mix of moves, paths facing along the path, scales,
// rotations, punches and value tweens), advanced directly.
#include "engine/core/testing/TempFolder.h"
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

// Builds 1,000 objects, 200 for each of the five cases, before timing starts, so creation and
// engine startup stay out of the measured loop. The engine is shut down before returning because
// the library may call this function several times.
static void BM_Tween1000OneFrame(benchmark::State& state) {
    EngineConfig cfg;
    // Static, so repeated calls share one folder that lasts until the program exits.
    static const enginetest::TempFolder data("tween-bench");
    cfg.dataDir = data.str();
    Engine::Init(cfg);
    const std::vector<Vector3> path = {{0, 0, 0}, {5, 0, 5}, {10, 0, 0}, {15, 0, 5}};
    const TweenOptions loop{.ease = EaseType::EaseInOutSine, .loopType = LoopType::PingPong};
    float sink = 0;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("T");
        switch (i % 5) {
        case 0:
            Tween::MoveTo(go, {1, 2, 3}, 1.0f, loop);
            break;
        case 1:
            Tween::MoveAlongPath(go, path, 2.0f,
                                 {.loopType = LoopType::PingPong, .orientToPath = true});
            break;
        case 2:
            Tween::ScaleTo(go, {2, 2, 2}, 1.0f, loop);
            break;
        case 3:
            Tween::PunchRotation(go, {0, 0, 10}, 1.0f, {.loopType = LoopType::Loop});
            break;
        case 4:
            // The callback holds a reference to the local sum, so the tweens must not be advanced
            // after this function returns.
            Tween::ValueTo(
                go, 0.0f, 1.0f, 1.0f, [&sink](float v) { sink += v; }, loop);
            break;
        }
    }
    // A fixed step keeps the work independent of the real clock.
    for (auto _ : state)
        Tween::Advance(1.0f / 60.0f, 1.0f / 60.0f);
    // Keeps the sum observable, so the callbacks' additions can't be optimised away.
    benchmark::DoNotOptimize(sink);
    state.counters["tweens"] = static_cast<double>(Tween::Count());
    Engine::Shutdown();
}
BENCHMARK(BM_Tween1000OneFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
