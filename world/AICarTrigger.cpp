/*
 * Switches on and starts a list of road cars when an object named EngineCollider enters the
 * volume.
 */
#include "world/AICarTrigger.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "world/DummyAICar.h"

using namespace engine;

void AICarTrigger::OnTriggerEnter(Collider& other) {
    GameObject* who = other.gameObject();
    if (!who || who->name != "EngineCollider") return;
    for (const auto& ref : Cars) {
        GameObject* car = ref.live();
        // An entry without a live object is skipped, so the cars after it still go.
        if (!car) continue;
        car->SetActive(true);
        if (car->GetComponent<DummyAICar>()) car->SendMessage("StartMoving");
    }
}

ENGINE_REGISTER_TYPE(AICarTrigger, engine::Behaviour) {
    type.field("Cars", &AICarTrigger::Cars);
}
