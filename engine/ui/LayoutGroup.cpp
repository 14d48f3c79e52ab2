/*
 * Places a group's active children one after another, using the same arithmetic for rows and
 * columns. Arrange brings the group's own rectangle up to date and calls ArrangeIn, which measures
 * the children, works out the space, then writes each child's anchors, size and position. The
 * derived class's axis() decides whether x or y is the main direction.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Arrange() {
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->Sync();
        ArrangeIn(*rt);
    }
}

void LayoutGroup::ArrangeIn(RectTransform& self) {
    const int main = axis();
    // Child list without allocating: two passes over the children.
    int n = 0;
    // Takes sizeDelta as the child's size, which holds once both anchors meet in one point, as the
    // second pass sets them.
    float sumMain = 0;
    for (Transform* c : transform()->children()) {
        auto* rt = c->gameObject()->GetComponent<RectTransform>();
        if (!rt || !c->gameObject()->activeSelf()) continue;
        ++n;
        sumMain += main == 0 ? rt->sizeDelta.x : rt->sizeDelta.y;
    }
    if (n == 0) return;
    const float padMainStart = main == 0 ? padding.x : padding.z; // left / top
    const float padMainEnd = main == 0 ? padding.y : padding.w;   // right / bottom
    const float padCrossStart = main == 0 ? padding.z : padding.x;
    const float padCrossEnd = main == 0 ? padding.w : padding.y;
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = main == 0 ? childControlHeight : childControlWidth;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;

    Rect r = self.rect();
    float innerMain = (main == 0 ? r.width : r.height) - padMainStart - padMainEnd;
    const float innerCross = (main == 0 ? r.height : r.width) - padCrossStart - padCrossEnd;
    const float gaps = spacing * static_cast<float>(n - 1);
    // With 100 units inside, three children and spacing 5, the gaps take 10 and each child gets
    // 30.
    const float shared = (innerMain - gaps) / static_cast<float>(n);
    const float total = controlMain && expandMain ? innerMain : sumMain + gaps;
    if (fitContent) {
        // When the children share the space, total equals innerMain and the group keeps its size;
        // otherwise it takes the size of its content.
        self.SetSizeWithCurrentAnchors(main, total + padMainStart + padMainEnd);
        r = self.rect();
        innerMain = (main == 0 ? r.width : r.height) - padMainStart - padMainEnd;
    }
    // Alignment: 0 start (left / top) .. 1 end.
    const float alignMain = main == 0 ? AnchorX(childAlignment) : 1.0f - AnchorY(childAlignment);
    const float alignCross = main == 0 ? 1.0f - AnchorY(childAlignment) : AnchorX(childAlignment);
    // With 200 units inside, a total of 100 and centre alignment, the first child starts 50 past
    // the padding. Content larger than the group makes the offset negative, so it spills over the
    // start.
    float cursor = padMainStart + (innerMain - total) * alignMain;
    for (Transform* c : transform()->children()) {
        auto* rt = c->gameObject()->GetComponent<RectTransform>();
        if (!rt || !c->gameObject()->activeSelf()) continue;
        Vector2 size = rt->sizeDelta;
        float& sm = main == 0 ? size.x : size.y;
        float& sc = main == 0 ? size.y : size.x;
        if (controlMain && expandMain) sm = shared;
        if (controlCross) sc = innerCross;
        const float crossOff = padCrossStart + (innerCross - sc) * alignCross;
        // Distances from the parent's top-left corner to the child's top-left corner.
        const float left = main == 0 ? cursor : crossOff;
        const float top = main == 0 ? crossOff : cursor;
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->sizeDelta = size;
        // Moves from the child's top-left corner to its pivot, with y pointing up: left 10, top 5,
        // size 40 by 20 and a centred pivot give (30, -15).
        rt->setAnchoredPosition({left + rt->pivot.x * size.x, -top - (1 - rt->pivot.y) * size.y});
        cursor += sm + spacing;
    }
}

ENGINE_REGISTER_TYPE(LayoutGroup, Behaviour) {
    type.field("padding", &LayoutGroup::padding)
        .field("spacing", &LayoutGroup::spacing)
        .field("childAlignment", &LayoutGroup::childAlignment)
        .field("childControlWidth", &LayoutGroup::childControlWidth)
        .field("childControlHeight", &LayoutGroup::childControlHeight)
        .field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight)
        .field("fitContent", &LayoutGroup::fitContent);
    type.method("Arrange", &LayoutGroup::Arrange);
}
ENGINE_REGISTER_TYPE(VerticalLayoutGroup, LayoutGroup) {}
ENGINE_REGISTER_TYPE(HorizontalLayoutGroup, LayoutGroup) {}

} // namespace engine
