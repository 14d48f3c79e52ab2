/*
 * Switches whole objects, not just their colliders, when the engine's collider enters. List
 * entries without a live object are skipped, and nothing here switches the tracks back when the
 * engine leaves.
 */
#include "levelrun/switching/TrackCustomizer.h"

#include "engine/core/TypeRegistry.h"
#include "levelrun/switching/TrackBranch.h"

void TrackCustomizer::OnTriggerEnter(engine::Collider& other) {
    if (!TrackBranch::IsEngine(other)) return;
    for (const auto& t : TracksToDisable)
        if (engine::GameObject* g = t.live()) g->SetActive(false);
    for (const auto& t : TracksToEnable)
        if (engine::GameObject* g = t.live()) g->SetActive(true);
}

ENGINE_REGISTER_TYPE(TrackCustomizer, engine::Behaviour) {
    type.field("TracksToDisable", &TrackCustomizer::TracksToDisable)
        .field("TracksToEnable", &TrackCustomizer::TracksToEnable);
}
