#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const GameObject* g) {
    for (; g; g = g->parentObject())
        if (CanvasGroup* cg = g->GetComponent<CanvasGroup>(); cg && cg->isActiveAndEnabled()) {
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
