#pragma once
// The spinning loading indicator: turns 3° per frame about the view axis, cycles its text
// through "Loading.", "Loading..", "Loading..." and fades its background in.
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

/// Spinning indicator with animated dots (loading screen content).
class loadRotater : public engine::Behaviour {
  public:
    /// Background faded in from transparent over 2 s after 1 s; may be unset.
    engine::Ref<engine::Image> bg;
    /// Text cycling through the dots; may be unset.
    engine::Ref<engine::Text> loadingTxt;

    void Awake() override;
    void Update() override;
    /// Appends a dot, wrapping back to "Loading." before a fourth one could show.
    void AddDot();
};
