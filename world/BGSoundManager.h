#pragma once
// The persistent player of the background music and the sound effects.
//
// One manager survives every scene load: the first one to start keeps playing, and a copy
// that a later scene brings destroys its own object. Source 0 of the manager's object plays
// the music, source 1 the effects (horn 0, brake 1, crash 2 in `SoundClips`). Callers reach
// it through `instance` and skip their call when it does not exist.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <vector>

/// Music slots of `BGClip`.
enum class BGSound { Menu = 0, inGame = 1 };

/// Music and effect player that lives across scenes (see file comment).
class BGSoundManager : public engine::Behaviour {
  public:
    /// The audio sources on this object in component order, taken when the manager starts.
    std::vector<engine::Ref<engine::AudioSource>> Sources;
    /// Music clips, indexed by `BGSound`.
    std::vector<engine::Ref<engine::AudioClip>> BGClip;
    /// Effect clips, indexed by effect number.
    std::vector<engine::Ref<engine::AudioClip>> SoundClips;
    /// The surviving manager (reads as absent when there is none).
    static engine::Ref<BGSoundManager> instance;

    void Start() override;
    /// Stops the effect source, gives it effect `clip` and plays it.
    void PlaySound(int clip);
    /// Stops the music source and gives it music `music` with looping `loop`; leaves it stopped.
    void ChangeBGMusic(int music, bool loop);

  private:
    engine::AudioSource* Source(int index, const char* use);
};
