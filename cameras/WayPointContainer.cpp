/*
 * Rebuilds the list from direct children only, so a second Start would not duplicate entries.
 */
#include "cameras/WayPointContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

void WayPointContainer::Start() {
    WayPoints.clear();
    for (int i = 0; i < transform()->childCount(); ++i)
        if (auto* wp = transform()->GetChild(i)->gameObject()->GetComponent<WayPoint>()) {
            // The size before the append is the next free index, so children without a WayPoint
            // leave no gap.
            wp->wpIndex = static_cast<int>(WayPoints.size());
            WayPoints.emplace_back(wp);
        }
}

ENGINE_REGISTER_TYPE(WayPointContainer, engine::Behaviour) {
    type.field("WayPoints", &WayPointContainer::WayPoints);
}
