#pragma once
// The player train's two engine sounds, on the train object: source 0 idles, source 1 is the
// moving sound whose pitch and volume follow the speed (set by TrainSelfControll).
#include "engine/core/Component.h"

#include <vector>

namespace engine {
class AudioSource;
}

class TrainSound : public engine::Behaviour {
  public:
    /// The audio sources on this object, in component order: 0 idle, 1 moving.
    std::vector<engine::Ref<engine::AudioSource>> Sources;
    /// The sound component enabled last (the player train's).
    static engine::Ref<TrainSound> instance;

    void OnEnable() override;
    /// The train pulls away: the moving sound plays over the idle one.
    void StartMovingSound();
    /// A station stop: back to the idle sound.
    void StopMovingSound();

    /// Source `i` when it exists and is alive, else null.
    engine::AudioSource* Source(size_t i) const;
};
