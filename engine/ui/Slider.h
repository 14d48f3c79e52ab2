#pragma once
// A slider: a value between minValue and maxValue set by pressing or dragging along it.
//
// `value` is readable directly; write it with SetValue (runs onValueChanged with the new
// value when it changes) or SetValueWithoutNotify. The registered field "value" goes through
// SetValue, so content and scripts behave like the player. The fill rectangle's anchors and
// the handle's anchors follow the value along `direction`; the pointer is mapped onto the
// handle's parent rectangle (else the fill's parent, else the slider's own rectangle), and a
// press on the handle keeps the grab offset so the handle does not jump.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

/// Which way the value grows along the slider.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

/// A value picked by pressing or dragging along a track (see the file comment).
class Slider : public Selectable {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    /// Current value (read freely; write with SetValue).
    float value = 0.0f;
    UIEvent onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// value mapped to 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    /// The value `v` would become: clamped, rounded for wholeNumbers.
    float ClampValue(float v) const;

    bool startsDragImmediately() const override { return true; }
    void OnEnable() override;
    void Update() override;
    void OnPointerDown(int pointerId, Vector2 pos) override;
    void OnDrag(int pointerId, Vector2 pos, Vector2 delta) override;

  private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPos);
    RectTransform* clickRect();
    Vector2 offset_{0, 0};
    int dragPointer_ = -1;
    float shownValue_ = -1e30f;
};

} // namespace engine
