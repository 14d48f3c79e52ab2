#pragma once
// Font scaler for the legacy screen text (ScreenText) on its object: every GUI pass its font
// size becomes screen width ÷ `ratio` and its pixel offset `offset` × screen size.
#include "engine/core/Component.h"

/// Screen-relative font size and offset of a screen text.
class ScaleFonts : public engine::Behaviour {
  public:
    /// Offset from the anchor as fractions of the screen width and height.
    engine::Vector2 offset;
    /// Screen widths per font size unit.
    float ratio = 10.0f;
    void OnGUI() override;
};
