/*
 * Computes the derived data of a mesh (packed colours, bounds, flat normals) and files meshes made
 * in code with the asset database.
 */
#include "engine/render/Mesh.h"

#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

namespace engine {

Color32 Color32::From(const Color& c) {
    auto q = [](float v) {
        // Clamping comes before scaling, so 1.5 gives 255 instead of wrapping in the byte; 0.2
        // gives 51.
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 mn = vertices[0].position, mx = mn;
    for (const Vertex& v : vertices) {
        mn = Vector3::Min(mn, v.position);
        mx = Vector3::Max(mx, v.position);
    }
    bounds = Bounds::FromMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    // The bound i + 2 skips an incomplete triple at the end.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points outwards.
        Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position).normalized();
        a.normal = b.normal = c.normal = n;
    }
    MarkChanged();
}

std::shared_ptr<Mesh> RegisterMesh(const std::string& name, std::shared_ptr<Mesh> mesh) {
    mesh->name = name;
    Assets::Add(typeid(Mesh), mesh);
    return mesh;
}

ENGINE_REGISTER_TYPE(Mesh, Asset) {}

} // namespace engine
