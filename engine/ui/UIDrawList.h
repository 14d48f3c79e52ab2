#pragma once
// The retained UI as the renderer draws it: every visible graphic of every canvas, bottom to
// top, with its corners and final colour. Rebuilt once per frame after the tweens (late-frame
// system) and before pointer ray casts; the vectors keep their capacity, so a steady frame
// allocates nothing.
//
// Screen-space items have corners in screen pixels (origin bottom-left, z 0); WorldSpace items
// have world corners, to be drawn with the 3D camera (`Canvas::eventCamera`).
#include "engine/core/Camera.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;

/// One graphic to draw.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    /// The canvas whose layer the item is drawn in (root or override-sorting canvas).
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    bool screenSpace = true;
    /// Bottom-left, top-left, top-right, bottom-right.
    Vector3 corners[4];
    /// Screen rectangle around the corners (screen-space items).
    Rect screenRect;
    /// color × tint of the graphic, alpha × the CanvasGroups above it.
    Color color;
    /// No CanvasGroup above turns ray casts off.
    bool blocksRaycasts = true;
    /// A RectMask2D at or above the item clips it to `clip` (screen pixels).
    bool clipped = false;
    Rect clip;
};

/// The per-frame list of UI graphics to draw, bottom first.
class UIDrawList {
  public:
    /// The items of the last rebuild, bottom first. Valid until the next rebuild or the end
    /// of the frame (destroyed objects leave then); empty between frames until rebuilt.
    static const std::vector<UIDrawItem>& Items();
    /// Items() holds this frame's state (it has been rebuilt since the last frame ended).
    static bool current();
    /// Lays out every canvas and collects its visible graphics.
    static void Rebuild();
};

} // namespace engine
