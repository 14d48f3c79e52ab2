#pragma once
// The coin store panel, shown by the garage (when coins are short) and by the menu's store
// button: a free-coins video button, a free-cash button and a close button.
#include "engine/core/Component.h"

#include <vector>

/// Coin store panel (in the garage and the menu scenes).
class Store : public engine::Behaviour {
  public:
    /// The menu's title camera object; unset in the garage.
    engine::Ref<engine::GameObject> TitleCam;
    /// The panel's buttons, popped in by TweenStore().
    std::vector<engine::Ref<engine::GameObject>> AllButtons;
    /// The garage's particle effect, shown again on close; unset in the menu.
    engine::Ref<engine::GameObject> Particle;

    /// Pops the panel's buttons in (message from the menu or the garage).
    void TweenStore();
    /// Hides the panel; in the menu, tells the menu (on the main camera) to show its buttons.
    void Close();
};
