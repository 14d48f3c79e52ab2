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

/// The detail pattern the renderer lays over an untextured lit surface (projected in world
/// space, so models need no texture coordinates), and whether it glows at night.
enum class Surface : uint8_t {
    Plain = 0,
    Grass = 1,    // ground: fine grass and soil noise
    Gravel = 2,   // ballast, paths
    Wood = 3,     // planks, sleepers, bark
    Brick = 4,    // walls
    Tiles = 5,    // roofs
    Concrete = 6, // slabs: platforms, pavements
    Foliage = 7,  // leaves
};
constexpr float kSurfaceGlow = 8.0f; // added to the pattern: lit from inside at night

/// One vertex: position and normal in the mesh's own space (metres), colour, texture
/// coordinates (0..1 per texture repeat), surface code (a Surface, + kSurfaceGlow for windows
/// and lamps).
struct Vertex {
    Vector3 position;
    Vector3 normal{0, 1, 0};
    Color32 color;
    Vector2 uv;
    float surface = 0;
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

    /// Set on the models the model library makes for the asset database: once the renderer has
    /// uploaded one, it keeps only the GPU copy (vertices and indices are emptied, bounds stay)
    /// and has the library make the model again whenever it needs the data once more (a new
    /// GL context). Code that edits a model's geometry clears it first.
    bool dropCpuCopyAfterUpload = false;

    // ---- renderer side ----
    /// The geometry lives only in the GPU copy (see dropCpuCopyAfterUpload).
    bool cpuCopyDropped = false;
    uint32_t revision = 1;
    /// GPU buffers made by the renderer (released with the mesh); opaque here.
    mutable std::shared_ptr<void> gpu;
    mutable uint32_t gpuRevision = 0;
};

/// Makes a mesh asset from code under `name` and registers it so Assets::Load finds it.
std::shared_ptr<Mesh> RegisterMesh(const std::string& name, std::shared_ptr<Mesh> mesh);

} // namespace engine
