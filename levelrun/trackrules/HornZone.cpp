/*
 * Lowers a crossing's gates: the approach trigger messages its parent by method name, and the
 * handler there starts one tween per gate.
 */
#include "levelrun/trackrules/HornZone.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

using namespace engine;

void HornZone::CloseGates() {
    // A gate that is unset or gone is skipped, and the other still closes.
    for (const Ref<GameObject>& gate : {Gate1, Gate2})
        if (GameObject* g = gate.live())
            Tween::RotateTo(g, {0, 0, 0}, 5.0f,
                            {.delay = 0.0f, .isLocal = true, .axes = TweenAxes::Z});
}

void HornZoneEnebler::OnTriggerEnter(Collider& other) {
    // Matches the object's name, not a tag, so other colliders of the train do nothing here.
    if (!other.gameObject() || other.gameObject()->name != "EngineCollider") return;
    if (Transform* parent = transform()->parent()) parent->gameObject()->SendMessage("CloseGates");
}

ENGINE_REGISTER_TYPE(HornZone, engine::Behaviour) {
    type.field("Gate1", &HornZone::Gate1)
        .field("Gate2", &HornZone::Gate2)
        .method("CloseGates", &HornZone::CloseGates);
}

ENGINE_REGISTER_TYPE(HornZoneEnebler, engine::Behaviour) {}

ENGINE_REGISTER_TYPE(HornZoneMainTrigger, engine::Behaviour) {}
