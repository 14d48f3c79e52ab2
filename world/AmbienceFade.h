#pragma once
// Fades the ambience on its object in and out with the time of day or the weather: while its
// condition holds (day, night, or a chosen weather, as `TimeOfDay::instance` reports it) the
// object's AudioSource volume and Light intensity move towards `onValue`, otherwise towards
// `offValue`, each change taking `fadeTime` seconds of game time; a MeshRenderer on the object
// is switched on while the condition holds and off otherwise.
#include "engine/core/Component.h"
#include "world/TimeOfDay.h"

namespace engine {
class AudioSource;
class Light;
class MeshRenderer;
} // namespace engine

/// When an ambience fader's object is "on".
enum class AmbienceCondition { Day = 0, Night = 1, Weather = 2 };

/// Day, night or weather fader of a sound, a light and a renderer (see file comment).
class AmbienceFade : public engine::Behaviour {
  public:
    AmbienceCondition condition = AmbienceCondition::Day;
    /// The weather that turns the object on, with `condition` Weather.
    WeatherKind weatherKind = WeatherKind::Rain;
    /// Seconds of game time for a full fade between `offValue` and `onValue` (0: at once).
    float fadeTime = 2;
    /// Volume / intensity while the condition holds and while it does not.
    float onValue = 1, offValue = 0;
    /// The faded value now (starts at the value of the condition when the fader starts).
    float current = 0;
    /// The condition held in the last frame.
    bool active = false;

    void Start() override;
    void Update() override;

    /// Whether the condition holds now (false without a TimeOfDay).
    bool ConditionHolds() const;

  private:
    void Apply();
    engine::AudioSource* source_ = nullptr;
    engine::Light* light_ = nullptr;
    engine::MeshRenderer* renderer_ = nullptr;
    bool warned_ = false;
};
