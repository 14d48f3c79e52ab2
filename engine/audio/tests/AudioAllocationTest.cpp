// Steady frames with playing, moving sources must not touch the heap. This executable replaces
// the global allocator with a counting one, so it is kept apart from the other audio tests.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "engine/core/testing/CountingAllocator.h"
#include "engine/core/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

// The parameter is the output, so the same frames are counted with the mixer and with the software
// model.
class AudioAllocation : public ::testing::TestWithParam<AudioOutput> {};

TEST_P(AudioAllocation, SteadyFramesAllocateNothing) {
    EngineConfig cfg;
    static const enginetest::TempFolder data("audio-tests");
    cfg.dataDir = data.str();
    Engine::Init(cfg);
    ASSERT_TRUE(AudioSystem::UseOutput(GetParam()));
    // 5512 samples, about a quarter of a second, so clips that do not loop end and restart many
    // times during the 300 counted frames.
    std::vector<int16_t> pcm(22050 / 4);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(8000 * std::sin(0.05 * double(i)));
    Ref<AudioClip> clip(AudioClip::Create("tone", pcm, 22050));
    GameObject* ear = GameObject::Create("Ear");
    ear->AddComponent<AudioListener>();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        auto* s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->clip = clip;
        // Even sources loop and odd ones run out, while the blend below cycles through 0, 0.5 and
        // 1 to mix 2D and positional sound.
        s->loop = i % 2 == 0;
        s->spatialBlend = (i % 3) / 2.0f;
        s->Play();
        sources.push_back(s);
    }
    auto frame = [&](int f) {
        ear->transform()->setPosition({0, 0, f * 0.1f});
        for (size_t i = 0; i < sources.size(); ++i) {
            sources[i]->transform()->setPosition({float(i), 0, f * 0.05f});
            // Changes from frame to frame, between 1.000 and 1.009, so the parameters cannot be
            // skipped as unchanged.
            sources[i]->pitch = 1.0f + 0.001f * float(f % 10);
            // Restart the finished ones and fire one-shots now and then.
            if (!sources[i]->isPlaying()) sources[i]->Play();
            // Source i fires when f + i is a multiple of 50, so the 32 one-shots of a round fall
            // on different frames.
            if ((f + int(i)) % 50 == 0) sources[i]->PlayOneShot(clip, 0.5f);
        }
        Engine::Frame(1.0 / 60);
    };
    for (int f = 0; f < 120; ++f)
        frame(f); // warm-up
    // Taken after 120 frames, in which each source has fired at least two one-shots, so storage
    // that grows on first use has had its chance to grow.
    const long before = engine::testing::AllocationCount();
    for (int f = 120; f < 420; ++f)
        frame(f);
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0)
        << "heap allocations during 300 steady frames";
    Engine::Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioAllocation,
                         ::testing::Values(AudioOutput::Loopback, AudioOutput::Software),
                         [](const auto& info) { return AudioDevice::OutputName(info.param); });
