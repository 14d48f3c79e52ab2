/*
 * Keeps the list of enabled mesh renderers and caches each one's world matrix and bounds.
 * OnEnable() and OnDisable() add and remove a renderer, with slot_ holding its index in the list,
 * or -1 when it is not listed. bounds() goes through localToWorld(), so both caches follow the
 * transform's version.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {
std::vector<MeshRenderer*>& List() {
    static std::vector<MeshRenderer*> l;
    return l;
}
} // namespace

const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return List();
}

Material* MeshRenderer::material() {
    if (!ownMaterial_) {
        // Cloning drawMaterial() means a null sharedMaterial yields a copy of the default. The
        // copy replaces sharedMaterial itself; setMaterial() clears the flag, so the next call
        // clones again.
        sharedMaterial = Ref<Material>(drawMaterial().Clone());
        ownMaterial_ = true;
    }
    return sharedMaterial.get();
}

const Matrix4x4& MeshRenderer::localToWorld() const {
    Transform* t = transform();
    if (!matrixValid_ || t->version() != matrixVersion_) {
        matrix_ = t->localToWorldMatrix();
        matrixVersion_ = t->version();
        matrixValid_ = true;
    }
    return matrix_;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh.live();
    if (!m) return {transform()->position(), {}};
    const Matrix4x4& world = localToWorld();
    // localToWorld() has just refreshed matrixVersion_, so it must run before this comparison.
    if (boundsMesh_ != m || boundsMeshRevision_ != m->revision ||
        boundsVersion_ != matrixVersion_) {
        bounds_ = m->bounds.Transformed(world);
        boundsMesh_ = m;
        boundsMeshRevision_ = m->revision;
        boundsVersion_ = matrixVersion_;
    }
    return bounds_;
}

void MeshRenderer::OnEnable() {
    if (slot_ >= 0) return;
    slot_ = static_cast<int>(List().size());
    List().push_back(this);
}

void MeshRenderer::OnDisable() {
    if (slot_ < 0) return;
    auto& l = List();
    // The last entry fills the freed slot, which avoids shifting but reorders the list: with four
    // entries, removing slot 1 moves entry 3 there. If this renderer is last it is assigned to
    // itself, so slot_ is cleared afterwards.
    l[slot_] = l.back();
    l[slot_]->slot_ = slot_;
    l.pop_back();
    slot_ = -1;
}

MeshRenderer::~MeshRenderer() {
    OnDisable();
}

ENGINE_REGISTER_TYPE(MeshRenderer, Behaviour) {
    type.field("mesh", &MeshRenderer::mesh)
        .field("sharedMaterial", &MeshRenderer::sharedMaterial)
        .field("cullable", &MeshRenderer::cullable)
        // Reading does not make a copy (copying objects reads every field): it gives this
        // renderer's own material once material() made one, else the shared one.
        .property<Ref<Material>>(
            "material", [](MeshRenderer& r) { return r.sharedMaterial; },
            [](MeshRenderer& r, const Ref<Material>& m) { r.setMaterial(m); });
}

} // namespace engine
