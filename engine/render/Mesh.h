#pragma once
// Triangle meshes: the geometry a MeshRenderer draws.
//
// A Mesh is an asset (owned by the asset database, or by whoever made it in code) holding
// interleaved vertices and 32-bit triangle indices, one material per mesh; low-poly models
// carry their colours per vertex. The renderer uploads it on first draw and again after
// MarkChanged(). Generated models are found by name through Assets::Load<Mesh>("models/...").
#include "engine/core/Asset.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// 8-bit RGBA colour as stored in vertices.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

/// One vertex: position and normal in the mesh's own space (metres), colour, texture
/// coordinates (0..1 per texture repeat).
struct Vertex {
    Vector3 position;
    Vector3 normal{0, 1, 0};
    Color32 color;
    Vector2 uv;
};

/// Indexed triangle mesh. Triangles wind clockwise when seen from their front side.
class Mesh : public Asset {
  public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    /// Box around every vertex, in mesh space; kept by RecalculateBounds().
    Bounds bounds;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    void RecalculateBounds();
    /// Flat-shading normals: each vertex takes the normal of the last triangle using it.
    void RecalculateNormals();
    /// Call after editing the vertices or indices so the renderer uploads them again.
    void MarkChanged() { ++revision; }

    // ---- renderer side ----
    uint32_t revision = 1;
    /// GPU buffers made by the renderer (released with the mesh); opaque here.
    mutable std::shared_ptr<void> gpu;
    mutable uint32_t gpuRevision = 0;
};

/// Makes a mesh asset from code under `name` and registers it so Assets::Load finds it.
std::shared_ptr<Mesh> RegisterMesh(const std::string& name, std::shared_ptr<Mesh> mesh);

} // namespace engine
