/*
 * Applies its physics settings once per enable.
 */
#include "levelrun/Tyrecheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void Tyrecheck::OnEnable() {
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->maxAngularVelocity = 50;
    // These calls name layers, not this body: 0 and 8 ignore each other, 8 still hits 8.
    engine::Physics::IgnoreLayerCollision(0, 8, true);
    engine::Physics::IgnoreLayerCollision(8, 8, false);
}

ENGINE_REGISTER_TYPE(Tyrecheck, engine::Behaviour) {}
