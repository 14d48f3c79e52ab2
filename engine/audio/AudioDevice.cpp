#include "engine/audio/internal/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

constexpr int kLoopbackRate = 22050;
constexpr int kChunkFrames = 4096;
// No effect sends: the game uses no reverb or other effects, and every one of the mixer's
// 256 voices (made with the context) would carry a send's filters and buffers (about 0.8 MB).
constexpr int kAuxSends = 0;

struct State {
    AudioOutput output = AudioOutput::Closed;
    AudioOutput forced = AudioOutput::Closed; // Closed: choose automatically
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    double pendingFrames = 0; // fractional frames carried between Advance calls
    uint64_t rendered = 0;
    int peak[2] = {0, 0};
    int sources = 0;
    unsigned generation = 1; // bumped at every close: older buffer handles are void
    int16_t scratch[kChunkFrames * 2] = {};

    void Close() {
        if (device) ++generation;
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        render = nullptr;
        sources = 0;
        output = AudioOutput::Closed;
    }

    bool MakeContext(const ALCint* attrs) {
        context = alcCreateContext(device, attrs);
        if (!context || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            context = nullptr;
            alcCloseDevice(device);
            device = nullptr;
            return false;
        }
        // Positions are sent listener-relative; the listener stays at the origin.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alDopplerFactor(0.0f);
        return true;
    }

    bool OpenDevice() {
        device = alcOpenDevice(nullptr);
        const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, kAuxSends, 0};
        return device && MakeContext(attrs);
    }

    bool OpenLoopback() {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render) return false;
        device = open(nullptr);
        if (!device) return false;
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                ALC_SHORT_SOFT,           ALC_FREQUENCY,   kLoopbackRate,
                                ALC_MAX_AUXILIARY_SENDS,  kAuxSends,       0};
        if (!MakeContext(attrs)) {
            render = nullptr;
            return false;
        }
        return true;
    }

    void Open() {
        AudioOutput want = forced;
        if (want == AudioOutput::Closed)
            want = Engine::config().headless ? AudioOutput::Loopback : AudioOutput::Device;
        if (want == AudioOutput::Device) {
            if (OpenDevice()) {
                output = AudioOutput::Device;
                Log::Info(std::string("audio: playing on ") +
                          alcGetString(device, ALC_DEVICE_SPECIFIER));
                return;
            }
            Log::Info("audio: no sound device could be opened; the game runs silently");
            want = AudioOutput::Loopback;
        }
        if (want == AudioOutput::Loopback) {
            if (OpenLoopback()) {
                output = AudioOutput::Loopback;
                return;
            }
            Log::Warning("audio: the silent loopback mixer is unavailable; modelling sources "
                         "in software");
        }
        output = AudioOutput::Software;
    }
};

// Never destroyed: clips and sources released during static destruction still find it.
State& S() {
    static State* s = new State;
    return *s;
}

// Closing at exit keeps OpenAL Soft from reporting a leaked device.
struct Closer {
    ~Closer() { S().Close(); }
} gCloser;

} // namespace

AudioOutput AudioDevice::Output() {
    State& s = S();
    if (s.output == AudioOutput::Closed) s.Open();
    return s.output;
}

const char* AudioDevice::OutputName(AudioOutput o) {
    switch (o) {
    case AudioOutput::Closed:
        return "closed";
    case AudioOutput::Device:
        return "device";
    case AudioOutput::Loopback:
        return "loopback";
    case AudioOutput::Software:
        return "software";
    }
    return "?";
}

bool AudioDevice::Reopen(AudioOutput wanted) {
    State& s = S();
    if (s.sources > 0) return false;
    s.Close();
    s.forced = wanted;
    return true;
}

bool AudioDevice::Mixing() {
    AudioOutput o = Output();
    return o == AudioOutput::Device || o == AudioOutput::Loopback;
}

void AudioDevice::Advance(double seconds) {
    State& s = S();
    if (s.output != AudioOutput::Loopback || !s.render || seconds <= 0) return;
    s.pendingFrames += seconds * kLoopbackRate;
    auto frames = static_cast<uint64_t>(s.pendingFrames);
    s.pendingFrames -= static_cast<double>(frames);
    s.rendered += frames;
    s.peak[0] = s.peak[1] = 0;
    while (frames > 0) {
        const auto n = static_cast<ALCsizei>(std::min<uint64_t>(frames, kChunkFrames));
        s.render(s.device, s.scratch, n);
        for (ALCsizei i = 0; i < n * 2; ++i) {
            const int a = std::abs(static_cast<int>(s.scratch[i]));
            if (a > s.peak[i & 1]) s.peak[i & 1] = a;
        }
        frames -= static_cast<uint64_t>(n);
    }
}

unsigned AudioDevice::BufferFor(AudioClip& clip) {
    if (clip.backendBuffer && clip.backendGeneration == S().generation) return clip.backendBuffer;
    clip.backendBuffer = 0;
    if (!Mixing() || clip.data.empty()) return 0;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum fmt = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, fmt, clip.data.data(), static_cast<ALsizei>(clip.data.size() * 2),
                 clip.frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    clip.backendBuffer = b;
    clip.backendGeneration = S().generation;
    return b;
}

void AudioDevice::ReleaseBuffer(unsigned buffer, unsigned generation) {
    if (buffer && S().context && generation == S().generation) {
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }
}

unsigned AudioDevice::NewSource() {
    if (!Mixing()) return 0;
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    ++S().sources;
    return id;
}

void AudioDevice::ReleaseSource(unsigned source) {
    State& s = S();
    if (!source || !s.context) return;
    ALuint id = source;
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
    --s.sources;
}

int AudioDevice::liveSources() {
    return S().sources;
}

void AudioDevice::SetListenerGain(float gain) {
    if (S().context) alListenerf(AL_GAIN, gain);
}

uint64_t AudioDevice::renderedFrames() {
    return S().rendered;
}

float AudioDevice::lastPeak(int channel) {
    return static_cast<float>(S().peak[channel & 1]) / 32768.0f;
}

} // namespace engine
