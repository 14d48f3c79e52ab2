/*
 * Owns the process-wide sound output and the mixer behind it, both opened lazily by the first call
 * that asks for the output. A single State holds the chosen output, the mixer and the loopback
 * counters. With a real device, SDL's thread pulls samples through DeviceCallback; in loopback
 * nothing is heard, and Advance renders the elapsed time into a scratch buffer, keeping peaks and
 * a frame count. Software output has no mixer, so NewSource returns 0 there. Held sources must be
 * released before Reopen can switch outputs.
 */
#include "engine/audio/internal/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include "engine/audio/internal/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace engine {

namespace {

constexpr int kLoopbackRate = 22050;
constexpr int kDeviceRate = 44100;
constexpr int kChunkFrames = 4096;

// Declared ahead because OpenDevice needs its address, while its body needs the complete State.
void DeviceCallback(void* user, Uint8* stream, int bytes);

struct State {
    AudioOutput output = AudioOutput::Closed;
    AudioOutput forced = AudioOutput::Closed; // Closed: choose automatically
    std::unique_ptr<AudioMixer> mixer;
    SDL_AudioDeviceID device = 0;
    bool sdlAudio = false;    // the SDL audio subsystem is ours to quit
    double pendingFrames = 0; // fractional frames carried between Advance calls
    uint64_t rendered = 0;
    int peak[2] = {0, 0};
    int16_t scratch[kChunkFrames * 2] = {};

    void Close() {
        // The device's thread stops before the mixer it renders goes.
        if (device) SDL_CloseAudioDevice(device);
        device = 0;
        if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio = false;
        mixer.reset();
        output = AudioOutput::Closed;
    }

    bool OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        sdlAudio = true;
        SDL_AudioSpec want{}, have{};
        want.freq = kDeviceRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024; // about 23 ms a period
        want.callback = DeviceCallback;
        want.userdata = this;
        // The device starts paused: the mixer exists before its thread first asks.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (!device) {
            Close();
            return false;
        }
        // Uses the rate SDL granted, which may differ from kDeviceRate because a frequency change
        // is allowed. Mixing at the requested rate instead would shift pitch and speed.
        mixer = std::make_unique<AudioMixer>(have.freq);
        SDL_PauseAudioDevice(device, 0);
        return true;
    }

    void Open() {
        AudioOutput want = forced;
        if (want == AudioOutput::Closed)
            want = Engine::config().headless ? AudioOutput::Loopback : AudioOutput::Device;
        if (want == AudioOutput::Device) {
            if (OpenDevice()) {
                output = AudioOutput::Device;
                const char* driver = SDL_GetCurrentAudioDriver();
                Log::Info(std::string("audio: playing on the default sound device (") +
                          (driver ? driver : "?") + ")");
                return;
            }
            Log::Info("audio: no sound device could be opened; the game runs silently");
            want = AudioOutput::Loopback;
        }
        if (want == AudioOutput::Loopback) {
            mixer = std::make_unique<AudioMixer>(kLoopbackRate);
            output = AudioOutput::Loopback;
            return;
        }
        output = AudioOutput::Software;
    }
};

void DeviceCallback(void* user, Uint8* stream, int bytes) {
    auto* s = static_cast<State*>(user);
    // A frame is two 16-bit samples, 4 bytes, so a request for 4096 bytes renders 1024 frames.
    s->mixer->Render(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

// Never destroyed: clips and sources released during static destruction still find it.
State& S() {
    static State* s = new State;
    return *s;
}

// The device's thread is stopped before the process ends.
struct Closer {
    // Leaves the mixer null, so later ForgetClip and ReleaseSource calls do nothing.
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
    // Voice numbers in use belong to the current mixer, so it is not replaced while one is still
    // held.
    if (s.mixer && s.mixer->held() > 0) return false;
    s.Close();
    // Nothing opens here: the next Output call does, using this choice. Closed goes back to
    // choosing automatically.
    s.forced = wanted;
    return true;
}

bool AudioDevice::Mixing() {
    AudioOutput o = Output();
    return o == AudioOutput::Device || o == AudioOutput::Loopback;
}

void AudioDevice::Advance(double seconds) {
    State& s = S();
    // A device renders on its own thread, so only loopback is driven from here. The output is read
    // directly, so this call does not open one.
    if (s.output != AudioOutput::Loopback || !s.mixer || seconds <= 0) return;
    // The fraction carries over so that short steps do not lose time. At 1/60 s a step is about
    // 367.5 frames: 367 are rendered, and the remaining half makes the next step 368.
    s.pendingFrames += seconds * kLoopbackRate;
    auto frames = static_cast<uint64_t>(s.pendingFrames);
    s.pendingFrames -= static_cast<double>(frames);
    s.rendered += frames;
    // Peaks cover one call only; a step too short for a whole frame leaves them at 0.
    s.peak[0] = s.peak[1] = 0;
    while (frames > 0) {
        const int n = static_cast<int>(std::min<uint64_t>(frames, kChunkFrames));
        s.mixer->Render(s.scratch, n);
        for (int i = 0; i < n * 2; ++i) {
            // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
            const int a = std::abs(static_cast<int>(s.scratch[i]));
            if (a > s.peak[i & 1]) s.peak[i & 1] = a;
        }
        frames -= static_cast<uint64_t>(n);
    }
}

AudioMixer* AudioDevice::mixer() {
    return Mixing() ? S().mixer.get() : nullptr;
}

void AudioDevice::ForgetClip(const AudioClip& clip) {
    // Reads the mixer directly, since mixer() would open an output merely to forget a clip.
    if (S().mixer) S().mixer->ForgetClip(&clip);
}

unsigned AudioDevice::NewSource() {
    AudioMixer* m = mixer();
    // 0 means no voice, either because there is no mixer or because its voices are all held;
    // ReleaseSource ignores it.
    return m ? static_cast<unsigned>(m->Acquire()) : 0;
}

void AudioDevice::ReleaseSource(unsigned source) {
    if (source && S().mixer) S().mixer->Release(static_cast<int>(source));
}

int AudioDevice::liveSources() {
    return S().mixer ? S().mixer->held() : 0;
}

void AudioDevice::SetListenerGain(float gain) {
    if (S().mixer) S().mixer->SetMasterGain(gain);
}

uint64_t AudioDevice::renderedFrames() {
    return S().rendered;
}

float AudioDevice::lastPeak(int channel) {
    // The mask keeps the index at 0 or 1. A peak of 16384 reads as 0.5.
    return static_cast<float>(S().peak[channel & 1]) / 32768.0f;
}

} // namespace engine
