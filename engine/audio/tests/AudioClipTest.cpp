// WAV decoding (the encodings we accept, the files we refuse with a message) and clip loading
// by name from the content folder.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

// Low byte first, as RIFF stores its numbers: 16 becomes 10 00 00 00 in hex.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(char((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xff));
    s.push_back(char(v >> 8));
}

// A WAV image with the given format fields, an optional odd-sized chunk before the data, and
// raw sample bytes.
std::string Wav(int format, int channels, int rate, int bits, const std::string& samples,
                bool extraChunk = false) {
    // Built apart from the RIFF header because the size in that header counts everything after
    // itself, including these four letters.
    std::string body = "WAVE";
    body += "fmt ";
    // The size of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(body, 16);
    Put16(body, uint16_t(format));
    Put16(body, uint16_t(channels));
    Put32(body, uint32_t(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    Put32(body, uint32_t(rate * channels * bits / 8));
    Put16(body, uint16_t(channels * bits / 8));
    Put16(body, uint16_t(bits));
    if (extraChunk) {
        body += "LIST";
        // The declared size leaves out the pad byte. A reader that forgets to skip it looks for
        // the next chunk one byte early and misses the data.
        Put32(body, 3);
        body += "abc";
        body.push_back('\0'); // pad byte of an odd chunk
    }
    body += "data";
    Put32(body, uint32_t(samples.size()));
    body += samples;
    std::string s = "RIFF";
    Put32(s, uint32_t(body.size()));
    return s + body;
}

// The cast to unsigned keeps the two's complement bits, so -2 is written as fe ff.
std::string Bytes16(std::initializer_list<int16_t> v) {
    std::string s;
    for (int16_t x : v)
        Put16(s, uint16_t(x));
    return s;
}

} // namespace

TEST(AudioClipWav, DecodesTheEncodingsWeAccept) {
    std::string f32;
    for (float f : {0.5f, -1.0f, 2.0f}) {
        // Copies the bits of the float; a plain conversion would turn 0.5 into the integer 0.
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(f32, u);
    }
    struct Case {
        const char* what;
        std::string file;
        int channels, rate;
        std::vector<int16_t> data;
    };
    // Expected values by encoding: 8-bit samples are unsigned around 128, so 0x80 gives 0, 0xff
    // gives 127 * 256 and 0x00 gives -32768. Floats are limited to -1..1 and scaled by 32767, so
    // 0.5 gives 16383 after truncation and 2.0 gives 32767. The 8-bit string passes its length
    // because it contains a zero byte.
    const Case cases[] = {
        {"16-bit mono", Wav(1, 1, 22050, 16, Bytes16({1, -2, 32767})), 1, 22050, {1, -2, 32767}},
        {"8-bit mono",
         Wav(1, 1, 11025, 8, std::string("\x80\xff\x00", 3)),
         1,
         11025,
         {0, 127 << 8, -32768}},
        {"float, clamped", Wav(3, 1, 44100, 32, f32), 1, 44100, {16383, -32767, 32767}},
        {"stereo, odd chunk first",
         Wav(1, 2, 22050, 16, Bytes16({5, 6, 7, 8}), true),
         2,
         22050,
         {5, 6, 7, 8}},
        {"partial last frame dropped", Wav(1, 2, 22050, 16, Bytes16({5, 6, 7})), 2, 22050, {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = AudioClip::FromWav(c.file, "t.wav", error);
        // Stops the test here, since the checks below dereference the clip.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frequency, c.rate);
        EXPECT_EQ(clip->data, c.data);
    }
}

TEST(AudioClipWav, RefusesBrokenFilesWithAMessage) {
    std::string truncatedFmt = "RIFF";
    Put32(truncatedFmt, 12);
    truncatedFmt += "WAVEfmt ";
    // Promises 16 bytes of format fields, of which three follow.
    Put32(truncatedFmt, 16);
    truncatedFmt += "abc";
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    };
    // The last case keeps 36 bytes: 12 of RIFF header, 8 of chunk header and 16 of format fields,
    // which cuts the file just before its data chunk.
    const Case cases[] = {
        {"empty", "", "not a WAV file"},
        {"other RIFF", "RIFF\x04\0\0\0AVI ", "not a WAV file"},
        {"24 bit", Wav(1, 1, 22050, 24, std::string(6, '\0')), "unsupported WAV encoding"},
        {"compressed", Wav(2, 1, 22050, 4, std::string(6, '\0')), "unsupported WAV encoding"},
        {"three channels", Wav(1, 3, 22050, 16, std::string(6, '\0')), "3 channels"},
        {"silly rate", Wav(1, 1, 10, 16, std::string(6, '\0')), "sample rate"},
        {"truncated fmt", truncatedFmt, "truncated"},
        {"no data", Wav(1, 1, 22050, 16, "").substr(0, 36), "no 'data' chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(c.file, "content/sounds/x.wav", error));
        // A message must name the file as well as the reason, so that a bad asset can be found
        // from the log text alone.
        EXPECT_NE(error.find("content/sounds/x.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(AudioClipWav, EncoderOutputDecodesToTheSameSamples) {
    // Includes both ends of the 16-bit range, where a scaling or sign slip between encoder and
    // decoder would show.
    const std::vector<int16_t> s = {0, 100, -100, 32767, -32768};
    std::string error;
    auto clip = AudioClip::FromWav(EncodeWav(s, 16000), "enc", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->data, s);
    EXPECT_EQ(clip->frequency, 16000);
    EXPECT_FLOAT_EQ(clip->length(), 5.0f / 16000.0f);
}

class AudioClipAssets : public enginetest::EngineFixture {};

TEST_F(AudioClipAssets, LoadsShippedClipsByNameAndReportsMissingOnes) {
    // Limits the count at the end to messages logged from here on.
    Log::Mark();
    auto horn = Assets::Load<AudioClip>("sounds/horn");
    ASSERT_TRUE(horn);
    EXPECT_EQ(horn->name, "sounds/horn");
    EXPECT_GT(horn->length(), 0.3f);
    // The brake alert is asked for by its bare name.
    auto alert = Assets::Load<AudioClip>("BRAKE");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->channels, 1);
    EXPECT_FALSE(Assets::Load<AudioClip>("sounds/no_such_clip"));
    // Exactly one message, carrying the name with its extension added: a silent failure and a
    // doubled report both fail the test.
    EXPECT_EQ(Log::CountSinceMark("sounds/no_such_clip.wav"), 1);
    Engine::Shutdown();
}
