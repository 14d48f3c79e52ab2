/*
 * Start replaces CamRef with the first child; an object without children keeps the CamRef it was
 * given.
 */
#include "cameras/WayPoint.h"

#include "engine/core/TypeRegistry.h"

using namespace engine;

void WayPoint::Start() {
    if (transform()->childCount() > 0) CamRef = Ref<Transform>(transform()->GetChild(0));
}

ENGINE_REGISTER_TYPE(WayPoint, engine::Behaviour) {
    type.field("CamRef", &WayPoint::CamRef).field("wpIndex", &WayPoint::wpIndex);
}
