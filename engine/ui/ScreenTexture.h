#pragma once
// A legacy screen-space texture, drawn in the GUI pass. Its object's Transform position gives
// the anchor point in screen fractions (x, y; origin bottom left) and the drawing depth (z:
// higher is drawn later, on top); `pixelInset` offsets and sizes the picture in pixels from
// that point. The Transform's scale is not used.
//
// Colour follows the legacy convention: 0.5 is neutral, so the drawn colour is 2 × color
// (clamped to 1) and an alpha of 0.5 is fully opaque.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {

/// Legacy screen-space texture drawn in the GUI pass.
class ScreenTexture : public Behaviour {
  public:
    /// File path under content/ (or absolute). Empty: a solid rectangle.
    std::string texture;
    Color color{0.5f, 0.5f, 0.5f, 0.5f};
    /// x, y offset from the anchor point and width, height, in pixels.
    Rect pixelInset{0, 0, 0, 0};

    /// The rectangle drawn, in screen pixels (origin bottom left).
    Rect GetScreenRect() const;
    /// The screen point (pixels) lies in the drawn rectangle.
    bool HitTest(Vector2 screenPx) const { return GetScreenRect().Contains(screenPx); }
    /// 2 × color, clamped.
    Color drawColor() const;

    /// Enabled screen textures on active objects.
    static const std::vector<ScreenTexture*>& All();
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
