/*
 * While the flag is set, each frame shifts the object by speed times frame time, so its pace does
 * not depend on the frame rate; nothing here clears the flag again.
 */
#include "world/DummyAITrainMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

void DummyAITrainMove::Update() {
    if (CanMove) transform()->Translate(Vector3(0, 0, -Speed * Time::deltaTime()));
}

void DummyAITrainMove::StartTrain() {
    CanMove = true;
}

ENGINE_REGISTER_TYPE(DummyAITrainMove, engine::Behaviour) {
    type.field("Speed", &DummyAITrainMove::Speed)
        .field("CanMove", &DummyAITrainMove::CanMove)
        .method("StartTrain", &DummyAITrainMove::StartTrain);
}
