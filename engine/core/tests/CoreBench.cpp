// Frame-loop costs: updates, messages, delayed calls.
#include "CoreTestTypes.h"

#include <benchmark/benchmark.h>

using namespace engine;
using coretest::Empty;

static void BM_FrameOf2000Behaviours(benchmark::State& state) {
    coretest::ResetEngine();
    for (int i = 0; i < 2000; ++i)
        GameObject::Create("B")->AddComponent<Empty>();
    // Start runs in a behaviour's first frame, so one frame is spent here before the timed loop.
    Engine::Frame(1.0 / 60);
    for (auto _ : state)
        Engine::Frame(1.0 / 60);
    Engine::Shutdown();
}
BENCHMARK(BM_FrameOf2000Behaviours);

static void BM_SendMessageTo10Components(benchmark::State& state) {
    coretest::ResetEngine();
    GameObject* go = GameObject::Create("M");
    // Several components of one type may sit on one object; a single Hit message reaches all ten,
    // so an iteration covers ten handler calls.
    for (int i = 0; i < 10; ++i)
        go->AddComponent<Empty>();
    for (auto _ : state)
        go->SendMessage("Hit");
    Engine::Shutdown();
}
BENCHMARK(BM_SendMessageTo10Components);

static void BM_ScheduleAndFireDelayedCall(benchmark::State& state) {
    coretest::ResetEngine();
    auto* e = GameObject::Create("I")->AddComponent<Empty>();
    for (auto _ : state) {
        e->Invoke("Hit", 0.0f);
        // The time includes a whole frame of a one-behaviour scene, not just the scheduling.
        Engine::Frame(1.0 / 60);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_ScheduleAndFireDelayedCall);

BENCHMARK_MAIN();
