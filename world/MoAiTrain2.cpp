/*
 * Start deactivates the referenced train if it exists; nothing here activates it again.
 */
#include "world/MoAiTrain2.h"

#include "engine/core/TypeRegistry.h"

void MoAiTrain2::Start() {
    if (engine::GameObject* t = ThisTrainObj.live()) t->SetActive(false);
}

ENGINE_REGISTER_TYPE(MoAiTrain2, engine::Behaviour) {
    type.field("ThisTrainObj", &MoAiTrain2::ThisTrainObj);
}
