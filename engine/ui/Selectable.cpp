/*
 * Derives a control's state from its pointer flags and whether it may be used, and tints the
 * target graphic to match. Pointer events change the flags and apply the transition at once;
 * Update applies it again each frame to catch changes that come without an event. The last state
 * shown is remembered, so the graphic is written only when the state changes.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests sets the priority. A press dragged off the control shows Normal, but
// pointerDown_ stays set, so coming back shows Pressed again.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Forces the tint to be written even if the state equals the one last shown.
    shownValid_ = false;
    ApplyTransition();
}

void Selectable::OnDisable() {
    // Forgets the press, so the control does not come back pressed when enabled again.
    pointerDown_ = pointerInside_ = false;
    downPointer_ = -1;
    if (Graphic* g = targetGraphic.live()) g->tint = Color::white();
    shownValid_ = false;
}

// `interactable` is a plain field; pick up changes once per frame.
void Selectable::Update() {
    ApplyTransition();
}

void Selectable::ApplyTransition() {
    const SelectionState s = currentSelectionState();
    // Colours edited while the state stays the same therefore show at the next state change.
    if (shownValid_ && s == shown_) return;
    shown_ = s;
    shownValid_ = true;
    Graphic* g = targetGraphic.live();
    if (!g) return;
    if (transition != SelectableTransition::ColorTint) {
        // White is the neutral tint and clears one left by an earlier ColorTint.
        g->tint = Color::white();
        return;
    }
    Color c = normalColor;
    switch (s) {
    case SelectionState::Normal:
        c = normalColor;
        break;
    case SelectionState::Highlighted:
        c = highlightedColor;
        break;
    case SelectionState::Pressed:
        c = pressedColor;
        break;
    case SelectionState::Disabled:
        c = disabledColor;
        break;
    }
    g->tint = c * colorMultiplier;
}

void Selectable::OnPointerDown(int pointerId, Vector2) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    downPointer_ = pointerId;
    ApplyTransition();
}

void Selectable::OnPointerUp(int pointerId, Vector2) {
    // Only the pointer that pressed last can release; another finger lifting leaves the state
    // alone.
    if (pointerId != downPointer_) return;
    pointerDown_ = false;
    downPointer_ = -1;
    ApplyTransition();
}

// The flag is kept even while the control is disabled, so it shows Highlighted as soon as it may
// be used again.
void Selectable::OnPointerEnter(int) {
    pointerInside_ = true;
    ApplyTransition();
}

void Selectable::OnPointerExit(int) {
    pointerInside_ = false;
    ApplyTransition();
}

ENGINE_REGISTER_TYPE(Selectable, Behaviour) {
    type.field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor)
        .field("colorMultiplier", &Selectable::colorMultiplier);
    type.property<int>("state",
                       [](Selectable& s) { return static_cast<int>(s.currentSelectionState()); });
    type.method("Press", &Selectable::Press);
}

} // namespace engine
