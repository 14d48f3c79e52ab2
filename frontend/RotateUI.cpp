/*
 * Spins the object in place: the pivot is its own position, so only orientation changes.
 */
#include "frontend/RotateUI.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void RotateUI::Update() {
    engine::Transform* t = transform();
    t->RotateAround(t->position(), t->forward(), speed);
}

ENGINE_REGISTER_TYPE(RotateUI, engine::Behaviour) {
    type.field("speed", &RotateUI::speed);
}
