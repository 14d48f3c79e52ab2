#pragma once
// Spoken cues for the driver, beside the HUD's driver's cue on "GameManager": "station ahead"
// 500 m before a stop zone, "stop in 300 metres" and "stop in 100 metres", "speed limit N"
// 200 m before a speed zone, and "signal at danger" when a red signal is within `SignalRange`
// metres ahead of the engine. Each is said once as the distance passes its mark (a signal again
// only after it has turned green and red again), in the player's language where a voice exists
// (clips "speech/<Language>/<cue>", spoken at build time; English otherwise).
//
// Off when the stored "SpokenCues" is 0 (the settings screen's Voice row; absent: on). A clip
// that is missing (a build without espeak-ng) is skipped with one warning. Every cue said is
// logged as "spoken: <cue>".
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
}
class DriverCue;
class Signal;

class SpokenCues : public engine::Behaviour {
  public:
    // ---- designer-set ----
    engine::Ref<DriverCue> Cue; ///< default: the DriverCue on the same object
    float SignalRange = 300;    ///< metres ahead of the engine

    // ---- run time ----
    std::string LastSaid; ///< the last cue said ("limit_80"), "" before the first
    int SaidCount = 0;

    /// The stored "SpokenCues" switch (absent: on).
    static bool Enabled();
    static void SetEnabled(bool on);

    void Start() override;
    void LateUpdate() override;
    /// Plays the clip of `cue` ("station_ahead", "stop_300", "limit_80", "signal_danger").
    void Say(const std::string& cue);

  private:
    engine::AudioSource* Source();
    engine::Ref<engine::AudioSource> source_;
    std::string language_ = "English";
    float lastStop_ = -1, lastLimit_ = -1;
    std::vector<engine::Ref<Signal>> signals_;
    std::vector<bool> saidRed_;
    bool warned_ = false;
};
