// Cost of one stored-settings read (served from memory) and one write (a committed WAL
// transaction).
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Each benchmark builds its own store of 100 integer keys in a fresh temporary folder, outside the
// timed loop, so opening and filling it is not measured.
struct TempStore {
    std::string dir;
    TempStore() {
        char tmpl[] = "/tmp/prefs-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Prefs::Open(dir);
        for (int i = 0; i < 100; ++i)
            engine::Prefs::SetInt("key" + std::to_string(i), i);
    }
    ~TempStore() {
        // Closed first, so the database files are no longer open when their folder is deleted.
        engine::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
};

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore store;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Prefs::GetInt("key42"));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsSetInt(benchmark::State& state) {
    TempStore store;
    // Counting up makes every iteration store a value that differs from the one before.
    int v = 0;
    for (auto _ : state)
        engine::Prefs::SetInt("TotalMoney", ++v);
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetString(benchmark::State& state) {
    TempStore store;
    // Built once outside the loop, so its allocation is not timed.
    const std::string table(268, 'A');
    for (auto _ : state)
        engine::Prefs::SetString("StarsSaved", table);
}
BENCHMARK(BM_PrefsSetString);

} // namespace

BENCHMARK_MAIN();
