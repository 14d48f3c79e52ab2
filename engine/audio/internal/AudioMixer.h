#pragma once
// The engine's own sound mixer (internal to engine_audio): up to kVoices voices, each playing
// one clip's 16-bit samples in place (nothing is copied) at a gain, a pitch and a position
// relative to the listener, mixed into interleaved signed 16-bit stereo at the output rate.
//
// The sound device's thread renders while the main thread changes voices, so every call takes
// the mixer's lock; headless, the main thread renders itself. Memory is fixed at construction
// (about 25 KB): nothing allocates while playing, and a voice that is not playing costs no
// mixing time.
#include "engine/math/Vector.h"

#include <cstdint>
#include <mutex>

namespace engine {

class AudioClip;

class AudioMixer {
  public:
    /// Voices offered; a source asking for more falls back to modelling its play position.
    static constexpr int kVoices = 255;
    enum class State { Stopped, Playing, Paused };

    /// `rate`: output sample frames per second (at least 1).
    explicit AudioMixer(int rate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int rate() const { return rate_; }
    /// A free voice (1..kVoices), reset to gain 1, pitch 1, no loop, centred; 0 when none is left.
    int Acquire();
    /// Stops the voice and frees it (0 and unknown ids are ignored).
    void Release(int voice);
    /// Voices held.
    int held() const;

    /// Plays `clip` from `offsetSeconds`. The clip must outlive the play: Stop the voice (or let
    /// ForgetClip run) before its samples go.
    void Play(int voice, const AudioClip* clip, double offsetSeconds);
    void Stop(int voice);
    void Pause(int voice);  // only a playing voice pauses
    void Resume(int voice); // only a paused voice resumes
    State state(int voice) const;
    /// Play position in seconds; 0 when stopped.
    double time(int voice) const;
    void SetTime(int voice, double seconds);
    /// Stops every voice that reads `clip` (called when a clip goes).
    void ForgetClip(const AudioClip* clip);

    void SetParams(int voice, float gain, float pitch, bool loop);
    /// Position relative to the listener in engine axes (x right, y up, z ahead) and the range
    /// of the inverse-distance attenuation: full gain up to `minDistance`, then
    /// minDistance / distance, held from `maxDistance` on. A range of 0, or a maximum below the
    /// minimum, does not attenuate.
    void SetPosition(int voice, const Vector3& relative, float minDistance, float maxDistance);
    /// Gain applied to the whole mix (the global volume), 0..1.
    void SetMasterGain(float gain);

    /// Mixes the next `frames` stereo frames into `out` (2 * frames samples), advancing every
    /// playing voice; a non-looping voice that reaches its clip's end stops.
    void Render(int16_t* out, int frames);

  private:
    struct Voice {
        bool held = false;
        State state = State::Stopped;
        const AudioClip* clip = nullptr;
        double position = 0; // in the clip's sample frames
        float gain = 1, pitch = 1;
        bool loop = false;
        Vector3 relative{0, 0, 0};
        float minDistance = 1, maxDistance = 500;
        float left = 0.7071f, right = 0.7071f; // per output channel, gain included
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    static void UpdatePan(Voice& v);
    void MixVoice(Voice& v, float* acc, int frames);

    mutable std::mutex lock_;
    int rate_;
    float master_ = 1;
    Voice voices_[kVoices];
    static constexpr int kChunk = 512;
    float acc_[kChunk * 2] = {};
};

} // namespace engine
