#pragma once
// Automatic placement of a UI element's active children in a column (VerticalLayoutGroup) or
// a row (HorizontalLayoutGroup), for lists whose items are made at run time (friends, pages,
// options). Children are placed from the top left inside `padding` with `spacing` between
// them and aligned by `childAlignment`; with childControlWidth/Height their size is set too
// (the cross axis fills the group; the main axis shares it out when childForceExpand is on,
// else keeps each child's own size). `fitContent` grows or shrinks the group along its axis
// to hold its children (scroll contents). Placement runs in every layout pass and on
// Arrange(); children's own anchors are replaced by the top-left corner.
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

/// Base of the row and column layouts (see the file comment).
class LayoutGroup : public Behaviour {
  public:
    /// left, right, top, bottom, in canvas units.
    Vector4 padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool fitContent = false;

    /// Places the children now.
    void Arrange();
    /// Places the children of `self` (this group's RectTransform, already laid out).
    void ArrangeIn(RectTransform& self);

  protected:
    /// 1 for a column, 0 for a row.
    virtual int axis() const = 0;
};

/// Children in a column, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
  protected:
    int axis() const override { return 1; }
};

/// Children in a row, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
  protected:
    int axis() const override { return 0; }
};

} // namespace engine
