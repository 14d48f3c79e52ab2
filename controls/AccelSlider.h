#pragma once
// On the on-screen throttle slider: mirrors the slider's value (0..1) into the static `Accel`
// every frame. The level controller reads the slider itself outside DriveView.
#include "engine/core/Component.h"

class TrainController;
namespace engine {
class Slider;
}

class AccelSlider : public engine::Behaviour {
  public:
    static float Accel;                   ///< the slider's value, copied every frame
    static bool Breaking;                 ///< kept for content; nothing reads it
    engine::Ref<engine::Slider> mySlider; ///< kept for content; the slider on this object is used
    engine::Ref<TrainController> Controller; ///< of the object "GameManager"

    void Awake() override;
    void Update() override;
};
