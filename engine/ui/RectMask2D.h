#pragma once
// Clips everything drawn below a UI element to that element's screen rectangle (scrolling
// lists, page strips). Pointers outside the rectangle do not reach the clipped elements.
// Nested masks intersect. The clip is axis-aligned: a rotated mask clips to its bounds.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Behaviour {};

} // namespace engine
