#pragma once
// Builds low-poly meshes from primitives: quads, boxes, cylinders, cones, spheres, prisms
// (a 2D outline extruded straight), sweeps (an outline carried along a path), and whole meshes
// merged in. Every face gets its own vertices (flat shading) and the current colour, so one
// mesh with per-vertex colours draws a whole multi-coloured model in a single call.
//
// Geometry goes through the current transform (SetTransform / Push / Pop), in metres.
// Faces wind clockwise seen from the front (the side the normal points to).
#include "engine/render/Mesh.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

/// Accumulates triangles into a mesh; reusable after Build() (it starts empty again).
class MeshBuilder {
  public:
    enum class Axis { X, Y, Z };

    MeshBuilder& SetColor(const Color& c) {
        color_ = Color32::From(c);
        return *this;
    }
    const Color32& color() const { return color_; }
    /// The detail pattern of the faces that follow, and whether they glow at night (windows,
    /// lamps). SetColor leaves it as it is.
    MeshBuilder& SetSurface(Surface s, bool glow = false) {
        surface_ = static_cast<float>(s) + (glow ? kSurfaceGlow : 0.0f);
        return *this;
    }
    float surface() const { return surface_; }
    /// Replaces the current transform.
    MeshBuilder& SetTransform(const Matrix4x4& m);
    const Matrix4x4& transform() const { return matrix_; }
    /// Saves the current transform and multiplies `m` onto it (m applies first).
    MeshBuilder& Push(const Matrix4x4& m);
    MeshBuilder& Push(const Vector3& translate, const Vector3& eulerDeg = {},
                      const Vector3& scale = {1, 1, 1});
    MeshBuilder& Pop();

    /// One triangle, clockwise seen from the front.
    void Triangle(const Vector3& a, const Vector3& b, const Vector3& c);
    /// A flat quad a-b-c-d, clockwise seen from the front; uv 0..1 over it.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    /// Axis-aligned box (before the transform) around `center`.
    void Box(const Vector3& center, const Vector3& size);
    /// A cylinder of `segments` sides along `axis`, centred on `center`, with end caps.
    void Cylinder(const Vector3& center, float radius, float length, Axis axis, int segments = 12);
    /// A cone or truncated cone along +`axis` from `base` (radius r0) to base + height (r1).
    /// Radii are those of the circle the sides touch (the polygon is drawn around it).
    void Cone(const Vector3& base, float r0, float r1, float height, Axis axis, int segments = 10);
    /// A low-poly sphere (latitude-longitude).
    void Sphere(const Vector3& center, float radius, int segments = 8);
    /// The outline (x right, y up, any winding, may be concave, no holes) extruded along Z from
    /// z0 to z1, with both ends closed.
    void Prism(std::span<const Vector2> outline, float z0, float z1);
    /// The outline (x across, y up, in the path's frame) carried along `path`; the frame's up
    /// stays as close to world up as the path allows. Ends open unless `caps`.
    void Sweep(std::span<const Vector2> outline, std::span<const Vector3> path, bool closed,
               bool caps = false);
    /// Appends `mesh` through `m` (after the current transform); vertex colours are multiplied
    /// by `tint`.
    void Merge(const Mesh& mesh, const Matrix4x4& m = Matrix4x4::identity(),
               const Color& tint = Color::white());

    int vertexCount() const { return static_cast<int>(mesh_->vertices.size()); }
    int triangleCount() const { return mesh_->triangleCount(); }
    /// The finished mesh with bounds; the builder starts over. Its triangles are in the reverse
    /// of the order they were added, so details added onto a surface are drawn before it.
    std::shared_ptr<Mesh> Build();

    /// Ear-clipping triangulation of a simple polygon; indices into `poly`, triangles wound
    /// like the polygon. Empty when degenerate.
    static std::vector<int> Triangulate(std::span<const Vector2> poly);

  private:
    void Emit(const Vector3& p, const Vector3& n, Vector2 uv);
    Vector3 P(const Vector3& p) const { return matrix_.MultiplyPoint3x4(p); }

    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    Matrix4x4 matrix_;
    std::vector<Matrix4x4> stack_;
    Color32 color_;
    float surface_ = 0;
};

} // namespace engine
