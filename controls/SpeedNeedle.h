#pragma once
// The cab's speed gauge: a 3D needle beside a 3D text, both reading the player train's speed
// (speed units of TrainSelfControll).
//
// The dial's full sweep `max` − `min` stands for 300 speed units, and faster speeds hold the
// needle at `max`. Every frame the needle's local rotation eases towards `originalRotation`
// turned `rotValue` degrees about the local forward axis, by 6 × the smoothed frame time (0.1
// per frame at 60 frames per second). The text shows the integer part of the speed, or of the
// top speed once the speed is within 1 of it. Without a player train the needle and the text
// stay as they are.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <string>

namespace engine {
class TextMesh;
}
class TrainSelfControll;

/// The in-cab needle gauge with its 3D text (see the file comment).
class SpeedNeedle : public engine::Behaviour {
  public:
    engine::Quaternion originalRotation;     ///< local rotation at the first enable (angle 0)
    float min = 0, max = 240;                ///< needle angle range, degrees
    float rotValue = 0;                      ///< current target angle, degrees
    engine::Ref<engine::TextMesh> SpeedText; ///< the speed readout (optional)
    engine::Ref<TrainSelfControll> Scon;     ///< the player train's speed component

    void OnEnable() override;
    void Update() override;
    /// `angle` modulo 360 (keeping its sign), clamped to `min`..`max`.
    static float ClampAngle(float angle, float min, float max);

    /// The number both gauges' texts show: the integer part of `curSpeed`, or of `maxSpeed`
    /// once `curSpeed` ≥ `maxSpeed` − 1.
    static int ShownSpeed(float curSpeed, float maxSpeed);
    /// Writes ShownSpeed as decimal digits into `text`, touching it only when it changes
    /// (no allocation for a short number).
    static void WriteSpeed(std::string& text, float curSpeed, float maxSpeed);
    /// The needle blend factor of this frame: 6 × the smoothed frame time.
    static float BlendFactor();

  private:
    bool hasOriginal = false; // the rest rotation is taken once, not again at a re-enable
};
