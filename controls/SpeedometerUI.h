#pragma once
// The on-screen speed gauge: a UI needle (its own RectTransform, turned) and a UI text.
//
// The dial's full sweep `max` − `min` stands for the train's top speed `MaxSpeed`, and faster
// speeds hold the needle at `max`. Every frame the needle's local rotation eases towards
// `originalRotation` turned `rotValue` degrees about the backward axis, by the same factor as
// the cab needle. The text shows the same number as the cab gauge. Without a player train the
// needle and the text stay as they are; a train whose `MaxSpeed` is not above 0 leaves the
// needle at rest (logged once).
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine
class TrainSelfControll;

/// The HUD needle gauge with its UI text (see the file comment).
class SpeedometerUI : public engine::Behaviour {
  public:
    engine::Quaternion originalRotation;   ///< local rotation at the first enable (angle 0)
    float min = 0, max = 240;              ///< needle angle range, degrees
    float rotValue = 0;                    ///< current target angle, degrees
    engine::Ref<TrainSelfControll> Scon;   ///< the player train's speed component
    engine::Ref<engine::RectTransform> RT; ///< this object's own rectangle, the turned needle
    engine::Ref<engine::Text> SpeedText;   ///< the speed readout (optional)

    void OnEnable() override;
    void Update() override;
    /// `angle` modulo 360 (keeping its sign), clamped to `min`..`max`.
    static float ClampAngle(float angle, float min, float max);

  private:
    bool hasOriginal = false; // the rest rotation is taken once, not again at a re-enable
    bool reportedMaxSpeed = false;
};
