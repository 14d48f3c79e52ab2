// The CPU side of a level's load, headless (no renderer): the route made into a scene document
// (BM_LevelDocument, the document freed included) and the whole scene load (BM_LevelLoad: the
// document, the objects, destroying the scene before it, waking, tidying), each iteration one
// load. As a player does, BM_LevelLoad comes to the level from the menu, the garage and the map,
// and every load from the loading screen (a retry passes it too), which makes the level's
// document while its bar fills (`prepared_ms`, not in the load); the scene a load replaces is
// the loading screen.
// TRAINSIM_BENCH_SCENES="Level19,Level7" picks the levels (default Level19). The picture side
// (first draws, shader preparation) is in the render benchmark's load_ms. Figures are in
// docs/performance.md.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"
#include "engine/core/testing/TempFolder.h"
#include "levelrun/LevelBuilder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void InitEngine() {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_BENCH_SOURCE_DIR "/content";
    static const enginetest::TempFolder data("levelrun-load-bench");
    cfg.dataDir = data.str();
    engine::Engine::Init(cfg);
}

std::string RouteOf(const std::string& scene) {
    for (const auto& e : engine::SceneManager::buildList())
        if (e.name == scene) return e.file;
    return {};
}

void BM_LevelDocument(benchmark::State& state, std::string scene) {
    InitEngine();
    const std::string route = RouteOf(scene);
    std::string error;
    for (auto _ : state) {
        nlohmann::json doc;
        if (!LevelBuilder::BuildFileDocument(route, doc, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    engine::Engine::Shutdown();
}

void ShowScene(const char* name, int frames) {
    engine::SceneManager::LoadScene(name);
    for (int i = 0; i < frames; ++i)
        engine::Engine::Frame(1.0 / 60);
}

void BM_LevelLoad(benchmark::State& state, std::string scene) {
    InitEngine();
    for (const char* before : {"Menu", "TrainSelection", "LevelSelection"})
        ShowScene(before, 5);
    // The loading screen makes the level's document while its bar fills.
    const engine::TypeInfo* loading = engine::TypeRegistry::Find("Loading");
    const engine::FieldInfo* levelToGo = loading ? loading->FindField("LevelToGO") : nullptr;
    if (!levelToGo || !levelToGo->set(nullptr, engine::Value(scene))) {
        state.SkipWithError("no loading screen with a LevelToGO to open the level");
        engine::Engine::Shutdown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ShowScene("Loading", 5); // the document made; the bar is far from full
        state.ResumeTiming();
        engine::SceneManager::LoadScene(scene);
        engine::Engine::Frame(1.0 / 60);
        const engine::SceneLoadTiming& t = engine::SceneManager::lastLoadTiming();
        if (t.scene != scene) {
            state.SkipWithError(
                ("the level did not load: " + engine::SceneManager::lastError()).c_str());
            break;
        }
        state.SetIterationTime(t.load / 1000.0);
        state.counters["build_ms"] = t.build;
        state.counters["unload_ms"] = t.unload;
        state.counters["wake_ms"] = t.wake;
        state.counters["prepared_ms"] = t.prepared;
    }
    engine::Engine::Shutdown();
}

} // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("TRAINSIM_BENCH_SCENES");
    std::stringstream in(env && *env ? env : "Level19");
    for (std::string scene; std::getline(in, scene, ',');) {
        if (scene.empty()) continue;
        benchmark::RegisterBenchmark(("BM_LevelDocument/" + scene).c_str(), BM_LevelDocument, scene)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_LevelLoad/" + scene).c_str(), BM_LevelLoad, scene)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
