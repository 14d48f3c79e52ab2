// The mixer's arithmetic: inverse-distance attenuation and panning, resampling at a pitch with
// linear interpolation, clip ends and loops, stereo clips, clipping of a loud mix, and its
// voice table (running out, clips that go away).
#include "engine/audio/internal/AudioMixer.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Clip(std::vector<int16_t> samples, int rate, int channels = 1) {
    auto c = std::make_shared<AudioClip>();
    c->data = std::move(samples);
    c->channels = channels;
    c->frequency = rate;
    return c;
}

/// One rendered stereo frame after `skip` frames.
std::pair<int, int> FrameAt(AudioMixer& m, int skip = 0) {
    std::vector<int16_t> out(2 * static_cast<size_t>(skip + 1));
    m.Render(out.data(), skip + 1);
    return {out[2 * skip], out[2 * skip + 1]};
}

TEST(AudioMixer, AttenuatesByInverseDistanceAndPansBySide) {
    auto flat = Clip(std::vector<int16_t>(1000, 10000), 1000);
    const float centred = 10000 * std::sqrt(0.5f);
    struct Case {
        Vector3 at;
        float minD, maxD;
        float left, right; // expected; < 0: "clearly below the other side"
    } cases[] = {
        {{0, 0, 0}, 1, 100, centred, centred},               // at the ear: full, centred
        {{0, 0, 2}, 1, 100, centred / 2, centred / 2},       // ahead at twice the range: half
        {{0, 0, -4}, 1, 100, centred / 4, centred / 4},      // behind: the same law
        {{0, 300, 0}, 1, 100, centred / 100, centred / 100}, // held from the maximum on
        {{0, 0, 50}, 0, 100, centred, centred},              // no range: no attenuation
        {{0, 0, 50}, 10, 5, centred, centred},               // maximum below minimum: none either
        {{3, 0, 0}, 0, 0, -1, 9877},                         // hard right
        {{-3, 0, 0}, 0, 0, 9877, -1},                        // hard left
    };
    for (const Case& c : cases) {
        AudioMixer m(1000);
        const int v = m.Acquire();
        m.Play(v, flat.get(), 0);
        m.SetPosition(v, c.at, c.minD, c.maxD);
        auto [l, r] = FrameAt(m);
        const std::string where = "at " + std::to_string(c.at.x) + "," + std::to_string(c.at.y) +
                                  "," + std::to_string(c.at.z);
        if (c.left < 0) {
            EXPECT_LT(l * 4, r) << where;
        } else {
            EXPECT_NEAR(l, c.left, 30) << where;
        }
        if (c.right < 0) {
            EXPECT_LT(r * 4, l) << where;
        } else {
            EXPECT_NEAR(r, c.right, 30) << where;
        }
    }
}

TEST(AudioMixer, PitchResamplesBetweenSamplesAndClipsEndOrLoop) {
    std::vector<int16_t> ramp(100);
    for (int i = 0; i < 100; ++i)
        ramp[i] = static_cast<int16_t>(i * 100);
    auto clip = Clip(ramp, 100);
    AudioMixer m(100);
    const int v = m.Acquire();
    m.Play(v, clip.get(), 0.5); // from sample 50
    m.SetParams(v, 1, 0.5f, false);
    // Half speed: the second frame sits half way between samples 50 and 51.
    EXPECT_NEAR(FrameAt(m, 1).first, 5050 * std::sqrt(0.5f), 2);
    EXPECT_NEAR(m.time(v), 0.51, 1e-6);
    m.SetParams(v, 1, 2.0f, false); // 49 samples left at two a frame
    FrameAt(m, 23);
    EXPECT_EQ(m.state(v), AudioMixer::State::Playing);
    FrameAt(m, 1);
    EXPECT_EQ(m.state(v), AudioMixer::State::Stopped);
    EXPECT_EQ(m.time(v), 0.0);
    // Looping wraps the position instead.
    m.Play(v, clip.get(), 0.9);
    m.SetParams(v, 1, 2.0f, true);
    FrameAt(m, 9);
    EXPECT_EQ(m.state(v), AudioMixer::State::Playing);
    EXPECT_NEAR(m.time(v), 0.1, 1e-6);
    // Paused voices hold their place; nothing plays after Stop.
    m.Pause(v);
    FrameAt(m, 9);
    EXPECT_NEAR(m.time(v), 0.1, 1e-6);
    EXPECT_EQ(FrameAt(m).first, 0);
    m.Resume(v);
    m.Stop(v);
    EXPECT_EQ(FrameAt(m).first, 0);
}

TEST(AudioMixer, StereoClipsKeepTheirSidesAndALoudMixClipsInsteadOfWrapping) {
    auto stereo = Clip({12000, 0, 12000, 0, 12000, 0, 12000, 0}, 1000, 2);
    AudioMixer m(1000);
    const int v = m.Acquire();
    m.Play(v, stereo.get(), 0);
    auto [l, r] = FrameAt(m);
    EXPECT_NEAR(l, 12000, 30);
    EXPECT_EQ(r, 0);
    auto loud = Clip(std::vector<int16_t>(100, 30000), 1000);
    AudioMixer two(1000);
    for (int i = 0; i < 2; ++i)
        two.Play(two.Acquire(), loud.get(), 0);
    EXPECT_EQ(FrameAt(two).first, 32767);
    two.SetMasterGain(0.25f);
    EXPECT_NEAR(FrameAt(two).first, 2 * 30000 * std::sqrt(0.5f) / 4, 2);
}

TEST(AudioMixer, VoicesRunOutComeBackAndStopWhenTheirClipGoes) {
    AudioMixer m(1000);
    std::vector<int> got;
    for (int i = 0; i < AudioMixer::kVoices; ++i)
        got.push_back(m.Acquire());
    EXPECT_EQ(m.Acquire(), 0) << "no voice past the last";
    EXPECT_EQ(m.held(), AudioMixer::kVoices);
    m.Release(got[7]);
    EXPECT_EQ(m.Acquire(), got[7]);
    auto clip = Clip(std::vector<int16_t>(100, 1000), 1000);
    m.Play(got[0], clip.get(), 0);
    EXPECT_EQ(m.state(got[0]), AudioMixer::State::Playing);
    m.ForgetClip(clip.get());
    EXPECT_EQ(m.state(got[0]), AudioMixer::State::Stopped);
    EXPECT_EQ(FrameAt(m).first, 0);
}

} // namespace
