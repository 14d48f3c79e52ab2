#pragma once
// Bindings on raw pointer events of a UI element, for controls that act while held (a brake
// or horn button: one call on press, another on release) or on hover.
//
// Each field is a binding list like Button.onClick; the event passes no value. Keyboard
// shortcuts and scripts act as a finger would through the registered methods "PointerDown"
// and "PointerUp" (only while the trigger is enabled on an active object).
#include "engine/core/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// Bindings on raw pointer events of an element.
class EventTrigger : public Behaviour {
  public:
    UIEvent pointerDown;
    UIEvent pointerUp;
    UIEvent pointerClick;
    UIEvent pointerEnter;
    UIEvent pointerExit;

    /// Runs the press bindings as a finger going down would.
    void PointerDown();
    /// Runs the release bindings as a finger lifting would.
    void PointerUp();

    void OnPointerDown(int pointerId, Vector2 pos) override;
    void OnPointerUp(int pointerId, Vector2 pos) override;
    void OnPointerClick(int pointerId) override;
    void OnPointerEnter(int pointerId) override;
    void OnPointerExit(int pointerId) override;
};

} // namespace engine
