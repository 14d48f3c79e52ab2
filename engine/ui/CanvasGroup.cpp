/*
 * Decides whether a control may be used by walking from its object towards the root until an
 * enabled group settles the answer, and registers the group's settings as fields.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <typeinfo>

namespace engine {

bool CanvasGroup::AllowsInteraction(const GameObject* g) {
    // Runs for every control every frame: exact type checks, no dynamic_cast.
    for (; g; g = g->parentObject())
        for (auto& comp : g->components()) {
            if (typeid(*comp) != typeid(CanvasGroup)) continue;
            auto* cg = static_cast<CanvasGroup*>(comp.get());
            if (!cg->isActiveAndEnabled()) continue;
            // The order matters: a group that is not interactable blocks its subtree even when it
            // ignores its parents.
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) return true;
        }
    return true;
}

ENGINE_REGISTER_TYPE(CanvasGroup, Behaviour) {
    type.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

} // namespace engine
