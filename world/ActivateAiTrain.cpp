/*
 * Switches the referenced train off at start, or does nothing without one.
 */
#include "world/ActivateAiTrain.h"

#include "engine/core/TypeRegistry.h"

void ActivateAiTrain::Start() {
    if (engine::GameObject* t = Train.live()) t->SetActive(false);
}

ENGINE_REGISTER_TYPE(ActivateAiTrain, engine::Behaviour) {
    type.field("Train", &ActivateAiTrain::Train);
}
