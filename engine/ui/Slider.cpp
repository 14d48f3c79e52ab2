/*
 * Maps pointer positions along a track to a value and moves the fill and handle to show it. A
 * press or drag becomes a fraction of the track, then a value, and ends in Set, which clamps,
 * stores, redraws and notifies in that order. Writes made directly to the value are noticed in
 * Update by comparing with the value last shown.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventTraits.h"

#include <cmath>

namespace engine {

namespace {
bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

float Slider::ClampValue(float v) const {
    // Sorted limits allow minValue to be above maxValue, for a slider that counts down.
    const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero in the mapping, so it reads as 0.
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(minValue, maxValue, n));
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    if (v == value) {
        // The value may have been written directly before this call: the visuals catch up, but no
        // event runs.
        if (v != shownValue_) UpdateVisuals();
        return;
    }
    value = v;
    UpdateVisuals();
    // Content written while a scene loads sets the value without calling into objects that
    // have not woken yet.
    if (notify && awoken_) onValueChanged.Invoke(this, value);
}

void Slider::UpdateVisuals() {
    shownValue_ = value;
    const int axis = Horizontal(direction) ? 0 : 1;
    const bool rev = Reversed(direction);
    const float n = normalizedValue();
    // At n 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed. A Filled image
    // keeps its anchors and changes only its fill amount.
    if (RectTransform* f = fillRect.live()) {
        Image* img = f->GetComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            img->fillAmount = n;
        } else {
            f->anchorMin = {0, 0};
            f->anchorMax = {1, 1};
            if (rev)
                Axis(f->anchorMin, axis) = 1 - n;
            else
                Axis(f->anchorMax, axis) = n;
        }
    }
    if (RectTransform* h = handleRect.live()) {
        h->anchorMin = {0, 0};
        h->anchorMax = {1, 1};
        // Equal anchors along the axis pin the handle to one point, where sizeDelta alone sets its
        // length; across the axis it stretches with its parent.
        Axis(h->anchorMin, axis) = Axis(h->anchorMax, axis) = rev ? 1 - n : n;
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // The limits may have changed since the value was stored, so it is clamped again before being
    // shown.
    value = ClampValue(value);
    UpdateVisuals();
}

void Slider::Update() {
    Selectable::Update();
    if (value != shownValue_) { // written directly: show it, without notifying
        value = ClampValue(value);
        UpdateVisuals();
    }
}

// The track must stay still during a drag; the handle and fill move with the value, so their
// parents are measured instead.
RectTransform* Slider::clickRect() {
    if (RectTransform* h = handleRect.live())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fillRect.live())
        if (RectTransform* p = f->parentRect()) return p;
    return GetComponent<RectTransform>();
}

void Slider::OnPointerDown(int pointerId, Vector2 pos) {
    // The base records the press first, whatever follows here.
    Selectable::OnPointerDown(pointerId, pos);
    if (!IsInteractable()) return;
    dragPointer_ = pointerId;
    offset_ = {0, 0};
    RectTransform* h = handleRect.live();
    if (h && h->gameObject()->activeInHierarchy() && h->ContainsScreenPoint(pos))
        offset_ = pos - h->ScreenCenter(); // grabbed the handle: keep where it was taken
    else
        UpdateDrag(pos);
}

void Slider::OnDrag(int pointerId, Vector2 pos, Vector2) {
    if (!IsInteractable() || pointerId != dragPointer_) return;
    UpdateDrag(pos);
}

void Slider::UpdateDrag(Vector2 screenPos) {
    RectTransform* cr = clickRect();
    if (!cr) return;
    Vector2 local;
    if (!cr->ScreenPointToLocal(screenPos - offset_, local)) return;
    const Rect r = cr->rect();
    const int axis = Horizontal(direction) ? 0 : 1;
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With r.x -100, width 200 and local.x 50, n is 0.75, or 0.25 when reversed; limits of 0 and
    // 10 then give 7.5 or 2.5.
    float n = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
    n = Mathf::Clamp01(n);
    if (Reversed(direction)) n = 1 - n;
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, n));
}

ENGINE_REGISTER_TYPE(Slider, Selectable) {
    type.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("onValueChanged", &Slider::onValueChanged);
    // SetValue clamps to the limits in force at that moment: 5 written while maxValue is still 1
    // becomes 1, so the limits must be written first.
    type.property<float>(
        "value", [](Slider& s) { return s.value; },
        [](Slider& s, const float& v) { s.SetValue(v); });
    type.property<float>(
        "normalizedValue", [](Slider& s) { return s.normalizedValue(); },
        [](Slider& s, const float& v) { s.SetNormalizedValue(v); });
    type.method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

} // namespace engine
