/*
 * Switches two lists of objects when the engine collider enters, skipping references whose object
 * is gone. The hide loop has to stay ahead of the show loop, since the later call decides the
 * state of an object found in both lists.
 */
#include "levelrun/prompts/CustomEnabler.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

void CustomEnabler::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject() || other.gameObject()->name != "EngineCollider") return;
    for (auto& o : objsToDisable)
        if (engine::GameObject* g = o.live()) g->SetActive(false);
    for (auto& o : objsToEnable)
        if (engine::GameObject* g = o.live()) g->SetActive(true);
}

ENGINE_REGISTER_TYPE(CustomEnabler, engine::Behaviour) {
    type.field("objsToEnable", &CustomEnabler::objsToEnable)
        .field("objsToDisable", &CustomEnabler::objsToDisable);
}
