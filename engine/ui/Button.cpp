/*
 * Runs the onClick bindings for a pointer click or a direct Press, provided the button is
 * interactable.
 */
#include "engine/ui/Button.h"

#include "engine/ui/UIEventTraits.h"

namespace engine {

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke(this);
}

void Button::OnPointerClick(int) {
    Press();
}

ENGINE_REGISTER_TYPE(Button, Selectable) {
    type.field("onClick", &Button::onClick);
    type.method("Press", &Button::Press);
}

} // namespace engine
