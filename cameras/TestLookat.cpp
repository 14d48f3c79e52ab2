/*
 * Re-aims from the target's current position, leaving the rotation alone while no target is set.
 */
#include "cameras/TestLookat.h"

#include "engine/core/TypeRegistry.h"

void TestLookat::Update() {
    if (TargetLook) transform()->LookAt(TargetLook->position());
}

ENGINE_REGISTER_TYPE(TestLookat, engine::Behaviour) {
    type.field("TargetLook", &TestLookat::TargetLook);
}
