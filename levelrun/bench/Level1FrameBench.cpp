// One frame of "Level1" headless on one core: every level component plus physics, with the
// train running at full throttle.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/physics/RailTrain.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "levelrun/MoveTrain.h"
#include "levelrun/Timer.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include <benchmark/benchmark.h>

static void BM_Level1Frame(benchmark::State& state) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_BENCH_SOURCE_DIR "/content";
    static const enginetest::TempFolder data("levelrun-bench");
    cfg.dataDir = data.str();
    engine::Engine::Init(cfg);
    engine::Prefs::SetInt("SelTrain", static_cast<int>(state.range(0)));
    engine::SceneManager::LoadScene("Level1");
    for (int i = 0; i < 10; ++i)
        engine::Engine::Frame(1.0 / 60);
    TrainController* c = TrainController::instance.live();
    if (!c) {
        state.SkipWithError("Level1 did not load");
        return;
    }
    // The level opening ends (its doors closed), then full throttle through the HUD slider, as
    // the player drives it.
    c->FinishAction();
    if (c->AccelSlider) c->AccelSlider->SetValue(1);
    for (int i = 0; i < 120; ++i)
        engine::Engine::Frame(1.0 / 60);
    Timer* timer = c->GetComponent<Timer>();
    engine::RailTrain* rail = c->TrainOnTrack->GetComponent<engine::RailTrain>();
    const engine::Vector3 start = c->TrainOnTrack->transform()->position();
    const engine::Quaternion heading = c->TrainOnTrack->transform()->rotation();
    long n = 0;
    for (auto _ : state) {
        engine::Engine::Frame(1.0 / 60);
        // Keep the run going: the countdown never runs out and the train never reaches the
        // end of the line (it starts again from the first platform).
        if (++n % 600 == 0) {
            if (timer) timer->timeLeft = 300;
            if (rail && rail->distance() > 1500) rail->PlaceOnLine(start, heading);
        }
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_Level1Frame)->Arg(3)->Arg(6)->Unit(benchmark::kMicrosecond);

// The level run's own per-frame work, without the engine systems: the throttle source and the
// speed display, the countdown step, the speed measurement, and the wheels' drive for the
// 5/6 fixed steps a 60 Hz frame holds on average.
static void BM_LevelComponentsOnly(benchmark::State& state) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_BENCH_SOURCE_DIR "/content";
    static const enginetest::TempFolder data("levelrun-bench");
    cfg.dataDir = data.str();
    engine::Engine::Init(cfg);
    engine::Prefs::SetInt("SelTrain", 3);
    engine::SceneManager::LoadScene("Level1");
    for (int i = 0; i < 10; ++i)
        engine::Engine::Frame(1.0 / 60);
    TrainController* c = TrainController::instance.live();
    if (!c || !c->Scon) {
        state.SkipWithError("Level1 did not load");
        return;
    }
    c->FinishAction(); // the level opening ends
    if (c->AccelSlider) c->AccelSlider->SetValue(1);
    for (int i = 0; i < 120; ++i)
        engine::Engine::Frame(1.0 / 60);
    Timer* timer = c->GetComponent<Timer>();
    TrainSelfControll* s = c->Scon.get();
    auto wheels = c->TrainOnTrack->GetComponentsInChildren<MoveTrain>();
    long n = 0;
    for (auto _ : state) {
        c->Update();
        if (timer) timer->Update();
        if (++n % 6 != 0)
            for (MoveTrain* w : wheels)
                w->FixedUpdate();
        s->Update();
        c->LateUpdate();
        if (timer && timer->timeLeft < 10) timer->timeLeft = 300;
    }
    engine::Engine::Shutdown();
}
BENCHMARK(BM_LevelComponentsOnly)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
