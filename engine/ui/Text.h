#pragma once
// A UI text drawn in its RectTransform with the game's TrueType font.
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace engine {

/// Whether long lines wrap at the rectangle's width.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
/// Whether lines below the rectangle are cut off.
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

/// A UI text in its rectangle.
class Text : public Graphic {
  public:
    std::string text;
    /// Font file under content/ (empty: the default font).
    std::string font;
    /// Size in canvas units (reference pixels).
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Multiple of the font's line height.
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    GraphicKind kind() const override { return GraphicKind::Text; }
};

} // namespace engine
