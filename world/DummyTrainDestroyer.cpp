/*
 * Contacts are filtered by the exact name of the entering object, and one that comes after the
 * train has gone does nothing.
 */
#include "world/DummyTrainDestroyer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

void DummyTrainDestroyer::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* who = other.gameObject();
    if (!who || who->name != "DummyDestroyer") return;
    if (engine::GameObject* t = Train.live()) engine::Destroy(t);
}

ENGINE_REGISTER_TYPE(DummyTrainDestroyer, engine::Behaviour) {
    type.field("Train", &DummyTrainDestroyer::Train);
}
