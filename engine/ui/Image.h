#pragma once
// A UI image: a sprite (or a plain colour) filling its RectTransform, optionally cut by a fill
// amount (progress bars, radial timers).
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

/// How the sprite fills the rectangle.
enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
/// Direction of a filled image's fill.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

/// A sprite or plain colour in a rectangle, optionally filled part-way.
class Image : public Graphic {
  public:
    /// Picture to draw: a file path under content/ (e.g. "ui/door_open.png") or an absolute
    /// path (downloaded pictures). Empty: a solid rectangle in `color`.
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Share drawn when `type` is Filled, 0..1 (values outside are clamped when drawn).
    float fillAmount = 1.0f;
    /// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial
    /// 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keep the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;
    /// Sliced: the unscaled border (left, bottom, right, top) in sprite pixels.
    Vector4 border;

    GraphicKind kind() const override { return GraphicKind::Image; }
    float clampedFill() const { return fillAmount < 0 ? 0 : (fillAmount > 1 ? 1 : fillAmount); }
};

} // namespace engine
