#pragma once
// Text placement enumerations shared by UI texts, 3D text meshes, screen texts and the
// immediate GUI. Enumerations travel as their integer codes in content and scripts.

namespace engine {

/// Where text sits in its rectangle (or around its anchor point): rows top to bottom,
/// columns left to right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

/// How the lines of a multi-line text align with each other.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

/// Font weight and slant.
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

/// Horizontal position of an anchor in its box: 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    return (static_cast<int>(a) % 3) * 0.5f;
}
/// Vertical position of an anchor in its box: 0 bottom, 0.5 middle, 1 top.
inline float AnchorY(TextAnchor a) {
    return 1.0f - (static_cast<int>(a) / 3) * 0.5f;
}

} // namespace engine
