#pragma once
// One playing sound (internal to engine_audio): a mixer source when the mixer has one to give,
// otherwise a software model of the play position. Either way `playing()` turns false when a
// non-looping clip ends, and `time()` follows the clip at the voice's pitch.
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {

/// A voice of an audio source. Not copyable; releases its mixer source when destroyed.
class AudioVoice {
  public:
    AudioVoice() = default;
    ~AudioVoice() { Release(); }
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// Starts `clip` from `offset` seconds.
    void Play(const Ref<AudioClip>& clip, float offset);
    void Stop();
    void Pause();
    void Resume();
    bool playing() const;
    bool paused() const { return paused_; }
    /// Play position in seconds (0 when stopped).
    float time() const;
    void setTime(float seconds);
    const Ref<AudioClip>& clip() const { return clip_; }

    /// Applies gain, pitch and looping (cheap when unchanged).
    void SetParams(float gain, float pitch, bool loop);
    /// Position relative to the listener, engine axes (x right, y up, z forward), and the
    /// distance range of the attenuation.
    void SetRelativePosition(const Vector3& p, float minDistance, float maxDistance);
    /// Advances the software model by `dt` seconds of real time (mixer voices ignore it).
    void Advance(float dt);
    /// Gives back the mixer source.
    void Release();

  private:
    unsigned source_ = 0; // mixer source, 0 when modelled in software
    Ref<AudioClip> clip_;
    bool paused_ = false;
    // Software model.
    bool softPlaying_ = false;
    double softPos_ = 0;
    // Last values sent to the mixer.
    float gain_ = -1, pitch_ = -1, minD_ = -1, maxD_ = -1;
    int loop_ = -1;
    Vector3 pos_{1e30f, 0, 0};
};

} // namespace engine
