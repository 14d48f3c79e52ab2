#pragma once
// The 2D layout of a UI element: a component beside the object's Transform.
//
// The element's rectangle is placed in its parent's rectangle (the RectTransform of the
// parent object; a root canvas sizes its own to the screen) by anchors, a pivot, an anchored
// position and a size delta, as usual for retained UIs:
//   size             = sizeDelta + (anchorMax - anchorMin) * parent size
//   anchor reference = lerp(parent point at anchorMin, parent point at anchorMax, pivot)
//   local position   = anchor reference + anchoredPosition   (pivot, in the parent's space)
// The RectTransform keeps the Transform's local x and y in step with that, so world
// positions of UI elements are screen pixels for screen-space canvases and tweens or code may
// move the Transform: a Transform moved from outside is taken back into anchoredPosition at
// the next layout. Layout runs on demand (every query below brings the chain up to date) and
// once per frame for every canvas; nothing is allocated.
//
// Screen coordinates are pixels with the origin at the bottom left. The scenario runner reads
// the read-only property "screenCenter" (Vector2) through the reflection registry.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

namespace engine {

class Canvas;

/// 2D layout of a UI element beside its Transform (see the file comment).
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f}; ///< fractions of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};   ///< fractions of this rectangle
    Vector2 sizeDelta{100, 100}; ///< canvas units (reference pixels)

    /// Position of the pivot relative to the anchor reference, in canvas units.
    Vector2 anchoredPosition();
    void setAnchoredPosition(Vector2 p);

    /// The rectangle in the element's own local space (origin at the pivot).
    Rect rect();
    Vector2 size() {
        Rect r = rect();
        return {r.width, r.height};
    }
    /// Sets sizeDelta so that the rectangle has this size along the axis (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// World corners: bottom-left, top-left, top-right, bottom-right. Screen pixels (z 0) for
    /// screen-space canvases.
    void GetWorldCorners(Vector3 out[4]);
    /// The same corners on the screen (pixels, bottom-left origin).
    void GetScreenCorners(Vector2 out[4]);
    /// Axis-aligned screen rectangle around the corners, in pixels. Used by the runner's
    /// `press`/`OBJ.screen` support and by controls that hit-test themselves.
    Rect ScreenRect();
    /// Screen position of the rectangle's centre, in pixels.
    Vector2 ScreenCenter();
    /// Converts a screen point to this rectangle's local space (through the canvas camera for
    /// world-space canvases); false when the point's ray misses the rectangle's plane.
    bool ScreenPointToLocal(Vector2 screenPx, Vector2& local);
    /// The point lies inside the rectangle as drawn (rotation and scale included).
    bool ContainsScreenPoint(Vector2 screenPx);

    /// The nearest Canvas at or above this object (null outside any canvas).
    Canvas* canvas() const;
    /// The RectTransform of the parent object, if it has one.
    RectTransform* parentRect() const;

    /// Brings this element's Transform in step with its layout (parents first).
    void Sync();

  protected:
    /// Lays out this element and everything below it as soon as it becomes active, so code
    /// that wakes with it reads placed Transforms.
    void OnActiveChanged(bool active) override;

  public:
    // ---- for the per-frame layout pass (UIDrawList), which walks trees top-down ----
    /// Sync when `parent` (this object's parent RectTransform, or null) is up to date.
    void SyncUnder(RectTransform* parent);
    /// World corners as of the last Sync.
    void CachedWorldCorners(Vector3 out[4]) const;

  private:
    friend class Canvas;
    void SyncSubtree();
    Vector2 anchoredPosition_{0, 0};
    Vector2 written_{0, 0};    // local x, y this component last wrote to the Transform
    Vector2 parentSize_{0, 0}; // parent rectangle size at the last Sync
    bool pending_ = true;      // anchoredPosition_ is to be written to the Transform
    bool explicit_ = false;    // code or content set anchoredPosition_ since the last Sync
};

} // namespace engine
