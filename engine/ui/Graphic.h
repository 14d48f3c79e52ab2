#pragma once
// Base of the drawable UI elements (Image, Text): a colour, whether pointer ray casts stop at
// it, and the RectTransform and Canvas it draws in. A graphic is drawn while it is enabled, its
// object is active and it sits below an enabled canvas (see UIDrawList).
#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

/// What a graphic is, for the renderer.
enum class GraphicKind { Image = 0, Text = 1 };

/// Base of drawable UI elements: colour, ray-cast target, tint.
class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    /// Pointer ray casts hit this element (and so reach the controls at or above it).
    bool raycastTarget = true;
    /// Multiplied into the colour by a control's colour transition (pressed, disabled ...);
    /// not designer-set.
    Color tint = Color::white();

    virtual GraphicKind kind() const = 0;
    /// The colour the renderer draws with: color × tint.
    Color drawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    /// The RectTransform on the same object (null, with one logged error, when missing).
    RectTransform* rectTransform();
    /// The nearest enabled canvas at or above this object.
    Canvas* canvas() const;

  private:
    bool reportedMissingRect_ = false;
};

} // namespace engine
