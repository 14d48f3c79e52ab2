// The committed clips in content/sounds are what the generator makes, and every clip is a
// clean, reasonably loud sound whose loops join without a click.
#include "tools/soundgen/SoundGen.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
std::string ContentDir() {
    const char* env = std::getenv("TRAINSIM_CONTENT");
    return env ? env : "content";
}
} // namespace

TEST(SoundGen, CommittedClipsMatchTheGeneratorAndLoopCleanly) {
    const auto sounds = soundgen::GenerateAll();
    ASSERT_EQ(sounds.size(), 9u);
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const std::string path = ContentDir() + "/sounds/" + s.name + ".wav";
        std::ifstream f(path, std::ios::binary);
        ASSERT_TRUE(f) << path << " is missing: run `ninja -C <build> sounds`";
        std::stringstream ss;
        ss << f.rdbuf();
        std::string error;
        auto clip = engine::AudioClip::FromWav(ss.str(), path, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->frequency, soundgen::kRate);
        EXPECT_EQ(clip->channels, 1);
        ASSERT_EQ(clip->data.size(), s.samples.size())
            << "content/sounds is stale: run `ninja -C <build> sounds`";
        // Allow a last-bit difference from another maths library.
        int worst = 0, peak = 0;
        for (size_t i = 0; i < s.samples.size(); ++i) {
            worst = std::max(worst, std::abs(int(clip->data[i]) - int(s.samples[i])));
            peak = std::max(peak, std::abs(int(s.samples[i])));
        }
        EXPECT_LE(worst, 2) << "content/sounds is stale: run `ninja -C <build> sounds`";
        EXPECT_GT(peak, 12000);
        EXPECT_LT(s.samples.size(), size_t(7 * soundgen::kRate)); // small files
        if (s.loop) {
            // The wrap from the last sample to the first is no bigger a step than the clip's
            // typical sample-to-sample steps.
            double steps = 0;
            for (size_t i = 1; i < s.samples.size(); ++i)
                steps += std::abs(int(s.samples[i]) - int(s.samples[i - 1]));
            const double mean = steps / double(s.samples.size() - 1);
            const int wrap = std::abs(int(s.samples.front()) - int(s.samples.back()));
            EXPECT_LT(wrap, 4 * mean + 200) << "loop seam";
        } else {
            // One-shots start and end near silence.
            EXPECT_LT(std::abs(int(s.samples.back())), 2000);
        }
    }
}
