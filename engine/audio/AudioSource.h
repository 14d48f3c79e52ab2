#pragma once
// A sound emitter on a game object.
//
// Plays its `clip` (Play/Stop/Pause/UnPause) and any number of overlapping one-shots
// (PlayOneShot, up to kMaxOneShots at once; a new one replaces the oldest). The audio system
// updates positions and parameters once per frame after late updates, so designer fields
// (volume, pitch, loop, mute, spatialBlend) may be changed at any time. Sound runs on real
// time: a time scale of 0 does not pause it. A source stops when it is disabled or its object
// deactivated; with `playOnAwake` it starts again at every enable. Without a sound device the
// source plays on a silent mixer, so `isPlaying()` and `time()` stay true to the clip.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioVoice;

/// Plays audio clips at its object's position (see file comment).
class AudioSource : public Behaviour {
  public:
    static constexpr int kMaxOneShots = 4;

    Ref<AudioClip> clip;
    float volume = 1.0f;       // 0..1
    float pitch = 1.0f;        // playback rate; clamped to 0.01..10 when applied
    float spatialBlend = 0.0f; // 0 = plain stereo (2D), 1 = fully positional (3D)
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float minDistance = 1.0f;   // metres: full volume within
    float maxDistance = 500.0f; // metres: no further attenuation beyond

    AudioSource();
    ~AudioSource() override;

    /// The clip or a one-shot is playing (false when paused, stopped or finished).
    bool isPlaying() const;
    /// Play position of the clip in seconds. Setting it while stopped starts the next Play there.
    float time() const;
    void setTime(float seconds);

    /// Starts `clip` from the beginning (or from a time set while stopped).
    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once on top of whatever plays, at `volume` × `volumeScale`; the source's
    /// own clip is left alone.
    void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1.0f);
    /// Plays `clip` at a world position on a new object that removes itself when done.
    static void PlayClipAtPoint(Ref<AudioClip> clip, Vector3 position, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;

    // ---- used by the audio system ----
    /// Applies parameters and the listener-relative position to every voice; advances software
    /// voices by `dt` real seconds.
    void Refresh(const ListenerPose& listener, float dt);
    /// Enabled sources on active objects.
    static const std::vector<AudioSource*>& Active();
    /// Set by PlayClipAtPoint: destroy the object once nothing plays.
    bool destroyWhenDone = false;

  protected:
    void OnRemoved() override;

  private:
    void Leave();
    void Apply(AudioVoice& v, float scale, const ListenerPose& listener);

    struct Voices; // the clip's voice and the one-shots' (engine/audio/internal/AudioVoice.h)
    std::unique_ptr<Voices> voices_;
    float oneShotScale_[kMaxOneShots] = {};
    int nextOneShot_ = 0;
    float pendingTime_ = -1.0f;
    int activeSlot_ = -1;
    bool warnedInactive_ = false;
};

} // namespace engine
