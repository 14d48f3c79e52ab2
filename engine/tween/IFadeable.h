#pragma once
// What a fade tween drives on a component: its colour (the fade changes only the alpha).
#include "engine/math/Vector.h"

namespace engine {

/// Implemented by components with a colour of their own (UI images and texts, renderers) so
/// fade and colour tweens can drive it. Components without it are still faded when their type
/// registers a Color field named "color".
class IFadeable {
  public:
    virtual ~IFadeable() = default;
    virtual Color GetFadeColor() const = 0;
    virtual void SetFadeColor(const Color& c) = 0;
};

} // namespace engine
