// Cost of the per-frame audio update (positions, parameters and, on the loopback output, the
// mix of one 60 Hz frame) for a number of playing positional sources.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine;

static void AudioFrame(benchmark::State& state, AudioOutput output) {
    EngineConfig cfg;
    // Static, so the folder is made once and shared by the repeated calls of this function.
    static const enginetest::TempFolder data("audio-bench");
    cfg.dataDir = data.str();
    Engine::Init(cfg);
    // The output can be switched only while no voice is held, hence before any source plays.
    if (!AudioSystem::UseOutput(output)) {
        state.SkipWithError("output busy");
        return;
    }
    // One second of sound at 22050 Hz; the sources loop it, so they keep playing however many
    // iterations run.
    std::vector<int16_t> pcm(22050);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(8000 * std::sin(0.05 * double(i)));
    Ref<AudioClip> clip(AudioClip::Create("tone", pcm, 22050));
    GameObject::Create("Ear")->AddComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1.0f;
        s->transform()->setPosition({float(i), 0, 10});
        s->Play();
        sources.push_back(s);
    }
    int f = 0;
    for (auto _ : state) {
        // AudioVoice skips a position equal to the last one sent. Stepping x through 0 to 6 keeps
        // that shortcut from hiding the cost of an update.
        for (auto* s : sources)
            s->transform()->setPosition({float(f % 7), 0, 10});
        AudioSystem::Step(1.0f / 60.0f);
        ++f;
    }
    Engine::Shutdown();
}

// The argument is the number of sources; the largest, 64, stays well under the mixer's 255 voices.
BENCHMARK_CAPTURE(AudioFrame, loopback, AudioOutput::Loopback)->Arg(1)->Arg(16)->Arg(64);
BENCHMARK_CAPTURE(AudioFrame, software, AudioOutput::Software)->Arg(1)->Arg(16)->Arg(64);
BENCHMARK_MAIN();
