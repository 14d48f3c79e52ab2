#pragma once
// An on-screen vertical slider drawn with screen textures, with a brake button of its own.
//
// Positions are screen fractions (origin bottom left); the thumb's y runs from `minY` to
// `maxY` and maps linearly to `outputValue` from `minLimit` to `maxLimit`. The textures are
// sized when enabled from a 1280 x 800 reference screen. Pressing the brake button plays the
// "BRAKE" clip (at most once every 6 s) and, while held, eases the thumb to the bottom. The
// slider drives neither the throttle nor the brake of the level controller.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

namespace engine {
class ScreenTexture;
class ScreenText;
} // namespace engine

class vSliderRam : public engine::Behaviour {
  public:
    engine::Ref<engine::ScreenTexture> SliderBG;    ///< the track
    engine::Ref<engine::ScreenTexture> SliderThumb; ///< the thumb
    engine::Ref<engine::ScreenTexture> BrakeBtn;    ///< the brake button
    engine::Vector2 ThumbPos;
    engine::Rect BounderyRect; ///< the track's screen rectangle, pixels
    float minY = 0, maxY = 1;  ///< thumb range, screen fractions
    bool canMove = false;      ///< a touch is moving the thumb
    engine::Ref<engine::ScreenText> min, max, output;
    float minLimit = 0, maxLimit = 100; ///< output at the bottom and at the top
    float outputValue = 0;
    int touchid = 0; ///< index of the touch that moves the thumb
    bool ZoomSlidebgClicking = false;
    engine::Ref<engine::ScreenTexture> ZoomSliderTempBg; ///< touch area around the track
    engine::Ref<engine::ScreenText> OutPutValueText;     ///< label beside the thumb
    static int TrainSpeedValue; ///< `outputValue` rounded; reset by the wheels at start
    bool CanBrakeSound = true;  ///< the brake sound may play
    static bool isBraking;      ///< the brake button is held

    void OnEnable() override;
    void Update() override;
    /// Allows the next brake sound (6 s after one played).
    void CanBrakeSound1();
    /// Thumb (and label) to the height of `TouchPos`, in screen fractions.
    void moveThumb(engine::Vector2 TouchPos);

  private:
    void Recompute();
};
