/*
 * Attaches the object to Target once, at start; without a Target the parent stays unchanged.
 */
#include "cameras/DriverView.h"

#include "engine/core/TypeRegistry.h"

void DriverView::Start() {
    if (Target) transform()->SetParent(Target.get(), true);
}

ENGINE_REGISTER_TYPE(DriverView, CamController) {
    type.field("Target", &DriverView::Target);
}
