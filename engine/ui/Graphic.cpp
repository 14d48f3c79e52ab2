/*
 * Finds a graphic's RectTransform and its nearest enabled canvas, searching anew on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() {
    RectTransform* rt = GetComponent<RectTransform>();
    // The flag limits the error to one per graphic, while the search is repeated each time, so a
    // RectTransform added later is still found.
    if (!rt && !reportedMissingRect_) {
        reportedMissingRect_ = true;
        Log::Error("UI element '" + gameObject()->path() +
                   "' has no RectTransform: add one to place it; it is not drawn meanwhile");
    }
    return rt;
}

Canvas* Graphic::canvas() const {
    for (GameObject* g = gameObject(); g; g = g->parentObject())
        if (Canvas* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

ENGINE_REGISTER_TYPE(Graphic, Behaviour) {
    type.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

} // namespace engine
