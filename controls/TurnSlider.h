#pragma once
// The on-screen turn slider: while a finger holds it, the thumb follows touches in the left
// half of the screen sideways (clamped to the slider's rectangle); a thumb more than 5 pixels
// right (left) of its rest position requests the right (left) branch. Lifting the finger
// clears both requests; the thumb then springs back to rest (linear blend, 10 × frame time).
// When the screen changes size (a window resized, a phone turned) the HUD is laid out again,
// and so are the slider's rectangle and the thumb's rest position, at the next frame.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TrainController;
namespace engine {
class Canvas;
class RectTransform;
} // namespace engine

class TurnSlider : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Thumb; ///< the slider thumb (positions in screen pixels)
    engine::Ref<engine::Canvas> canvas;    ///< the canvas that holds the slider
    engine::Vector3 initPos;               ///< the thumb's rest position
    bool Dragging = false;                 ///< a finger pressed the slider and has not lifted
    engine::Rect MyRect;                   ///< the slider's screen rectangle (y from the top)
    static float OutputValue;              ///< 0 from start; kept for content
    engine::Vector3 pos;                   ///< the thumb's next position
    int keySide = 0; ///< a key holds the thumb at the slider's left (-1) or right (+1) end

    /// A key's hold: while the slider is pressed (a simulated pointer), the thumb stands at the
    /// end of `side` (-1 left, +1 right) and requests that branch as a finger there would;
    /// 0 lets the thumb go back to the touches (the key's lift then ends the press).
    void HoldToward(int side) { keySide = side; }

    void OnEnable() override;
    void Update() override;
    void OnPointerDown(int pointerId, engine::Vector2 position) override;
    void OnPointerUp(int pointerId, engine::Vector2 position) override;
    /// The screen rectangle of a UI element: its top-left and bottom-right world corners
    /// projected to the screen (through the canvas's camera for camera and world canvases),
    /// y flipped to count from the top of the screen; size = second − first, so the height is
    /// negative. Pixels. An element or canvas that is missing gives an empty rectangle.
    static engine::Rect GetScreenRect(engine::RectTransform* rectTransform, engine::Canvas* canvas);

  private:
    /// Takes `MyRect` and the rest position again from the slider's layout on this screen.
    void Measure();

    engine::Vector3 restLocal_;     ///< the rest position in the slider's own space
    int screenW_ = 0, screenH_ = 0; ///< screen size `MyRect` was measured on
};
