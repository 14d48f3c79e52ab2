#pragma once
// A push button: a click (pointer down and up on it) runs its onClick bindings.
//
// Press() is what the scenario runner's `press OBJ` calls (registered method "Press", no
// arguments): it runs the bound calls exactly as a tap does, and only when the button is
// interactable, enabled and on an active object.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// Push button running its onClick bindings on a tap (see the file comment).
class Button : public Selectable {
  public:
    UIEvent onClick;

    void Press() override;
    void OnPointerClick(int pointerId) override;
};

} // namespace engine
