/*
 * Each time the component is enabled, one helper switches the mesh collider of both referenced
 * pieces, the old one on and the new one off. A piece that can't be switched gives a warning and
 * doesn't hold up the other.
 */
#include "levelrun/switching/MakeTrackTrue.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {
void SetMeshCollider(const Ref<GameObject>& piece, bool enabled, const char* field,
                     const std::string& owner) {
    GameObject* g = piece.live();
    MeshCollider* mc = g ? g->GetComponent<MeshCollider>() : nullptr;
    // `g` tells the two causes apart for the warning: null means no live object, otherwise the
    // object lacks the collider.
    if (!mc) {
        Log::Warning("MakeTrackTrue on " + owner + ": " + field +
                     (g ? " has no MeshCollider; add one to the track piece"
                        : " is not set; point it at a track piece with a MeshCollider"));
        return;
    }
    mc->setEnabled(enabled);
}
} // namespace

void MakeTrackTrue::OnEnable() {
    SetMeshCollider(OldTrackLeft, true, "OldTrackLeft", gameObject()->name);
    SetMeshCollider(NewTrackLeft, false, "NewTrackLeft", gameObject()->name);
}

ENGINE_REGISTER_TYPE(MakeTrackTrue, engine::Behaviour) {
    type.field("OldTrackLeft", &MakeTrackTrue::OldTrackLeft)
        .field("NewTrackLeft", &MakeTrackTrue::NewTrackLeft);
}
