#pragma once
// Draws a mesh asset with a material at its object's transform.
//
// The renderer keeps every enabled MeshRenderer on an active object in a list it walks each
// frame (culled against each camera, sorted to keep state changes and draw calls few).
// `sharedMaterial` is the material asset (null draws with Material::Default()); material()
// makes and returns this renderer's own copy, for per-object colour and texture offset. By
// name (scene files, scripts), "material" reads the material in use and writes the shared one.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace engine {

/// A mesh drawn with one material; the renderer's unit of drawing.
class MeshRenderer : public Behaviour {
  public:
    Ref<Mesh> mesh;
    Ref<Material> sharedMaterial;
    /// Bit of the object's layer must be in the camera's culling mask; this adds nothing else.
    /// Skipped by frustum culling when false (sky domes, huge terrain).
    bool cullable = true;

    /// This renderer's own material, copied from `sharedMaterial` on first call.
    Material* material();
    void setMaterial(const Ref<Material>& m) {
        sharedMaterial = m;
        ownMaterial_ = false;
    }
    /// The material to draw with (never null).
    const Material& drawMaterial() const {
        return sharedMaterial ? *sharedMaterial.get() : *Material::Default();
    }
    /// World-space box around the mesh (empty at the object's position without a mesh);
    /// cached until the transform moves or the mesh changes.
    Bounds bounds() const;
    /// Object-to-world matrix, cached until the transform moves.
    const Matrix4x4& localToWorld() const;

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

    /// Enabled renderers of active objects, in no particular order.
    static const std::vector<MeshRenderer*>& all();

  private:
    bool ownMaterial_ = false;
    int slot_ = -1;
    mutable uint32_t matrixVersion_ = 0;
    mutable bool matrixValid_ = false;
    mutable Matrix4x4 matrix_;
    mutable Bounds bounds_;
    mutable const Mesh* boundsMesh_ = nullptr;
    mutable uint32_t boundsMeshRevision_ = 0;
    mutable uint32_t boundsVersion_ = 0;
};

} // namespace engine
