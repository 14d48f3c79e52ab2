/*
 * Looks the body up once on enable, then reads the length of its velocity, so reversing also gives
 * a positive speed.
 */
#include "levelrun/TrainSpeed.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

void TrainSpeed::OnEnable() {
    rb = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
}

void TrainSpeed::Update() {
    // Once the body is gone, CurSpeed keeps its last value.
    if (auto* body = rb.live()) CurSpeed = body->velocity().magnitude();
}

ENGINE_REGISTER_TYPE(TrainSpeed, engine::Behaviour) {
    type.field("CurSpeed", &TrainSpeed::CurSpeed)
        .field("MaxSpeed", &TrainSpeed::MaxSpeed)
        .field("rb", &TrainSpeed::rb);
}
