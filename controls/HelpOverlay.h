#pragma once
// The key list of a level: a panel in the middle of the HUD listing the keyboard shortcuts
// (KeyboardShortcuts::Bindings) and what the mouse does, hidden until F1 or ? shows it, and a
// one-line hint "F1: keys" in the bottom-left corner of the screen.
//
// Both are built when the component wakes, as the last children of `canvas` (so they draw over
// the HUD) from the HUD's 1280 x 800 layout. Neither takes pointer ray casts: taps and key
// presses reach the controls under them, and the game runs on while the list is shown. The
// built objects belong to the canvas and go with it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Canvas;
}

class HelpOverlay : public engine::Behaviour {
  public:
    // ---- designer-set ----
    /// Canvas to build under. Empty: the first canvas at or below this object, else a screen
    /// canvas of its own.
    engine::Ref<engine::Canvas> canvas;
    int fontSize = 24; ///< canvas units (reference pixels) of the list's lines

    // ---- run time ----
    engine::Ref<engine::GameObject> panel; ///< the key list ("HelpPanel")
    engine::Ref<engine::GameObject> hint;  ///< the corner hint ("KeysHint")
    bool shown = false;                    ///< the key list is showing

    void Awake() override;
    void Show();
    void Hide();
    void Toggle();

  private:
    engine::Canvas* FindOrMakeCanvas();
};
