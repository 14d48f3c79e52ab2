#include "levelrun/switching/TrackBranch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace TrackBranch {

bool IsEngine(const engine::Collider& other) {
    const engine::GameObject* go = other.gameObject();
    return go && go->name == "EngineCollider";
}

void SetColliders(engine::Transform* branch, bool enabled) {
    if (!branch || !branch->gameObject()) return;
    // Inactive pieces included: a track swapped in later must arrive with the right state.
    for (engine::Collider* c :
         branch->gameObject()->GetComponentsInChildren<engine::Collider>(true))
        if (c->enabled() != enabled) c->setEnabled(enabled);
}

} // namespace TrackBranch
