#pragma once
// Settings for a whole UI subtree: an opacity multiplied into everything drawn below it (fade
// a panel by tweening `alpha`), whether its controls can be used, and whether it catches
// pointer ray casts. Nested groups multiply, unless a group ignores its parents.
#include "engine/core/Component.h"

namespace engine {

/// Opacity, interactivity and ray-cast blocking for a UI subtree.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// Whether the enabled groups at and above `g` let its controls be used.
    static bool AllowsInteraction(const GameObject* g);
};

} // namespace engine
