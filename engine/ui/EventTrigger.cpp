/*
 * Forwards pointer events to binding lists, either from the event system's hooks or from two
 * methods that shortcuts and scripts call by name.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/ui/UIEventTraits.h"

namespace engine {

// Checks the enabled state itself because a direct call bypasses the event system, which tests it
// before calling the hooks below; they therefore invoke their bindings without a check.
void EventTrigger::PointerDown() {
    if (isActiveAndEnabled()) pointerDown.Invoke(this);
}

void EventTrigger::PointerUp() {
    if (isActiveAndEnabled()) pointerUp.Invoke(this);
}

void EventTrigger::OnPointerDown(int, Vector2) {
    pointerDown.Invoke(this);
}
void EventTrigger::OnPointerUp(int, Vector2) {
    pointerUp.Invoke(this);
}
void EventTrigger::OnPointerClick(int) {
    pointerClick.Invoke(this);
}
void EventTrigger::OnPointerEnter(int) {
    pointerEnter.Invoke(this);
}
void EventTrigger::OnPointerExit(int) {
    pointerExit.Invoke(this);
}

ENGINE_REGISTER_TYPE(EventTrigger, Behaviour) {
    type.field("pointerDown", &EventTrigger::pointerDown)
        .field("pointerUp", &EventTrigger::pointerUp)
        .field("pointerClick", &EventTrigger::pointerClick)
        .field("pointerEnter", &EventTrigger::pointerEnter)
        .field("pointerExit", &EventTrigger::pointerExit);
    type.method("PointerDown", &EventTrigger::PointerDown)
        .method("PointerUp", &EventTrigger::PointerUp);
}

} // namespace engine
