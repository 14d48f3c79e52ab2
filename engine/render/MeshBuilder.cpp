/*
 * Builds flat-shaded meshes from simple shapes, outlines and other meshes. The shape methods work
 * out faces in local space, order their corners clockwise as seen from outside, and pass them to
 * Triangle or Quad, which correct for mirroring and append through Emit; Merge appends an existing
 * mesh directly. The current transform, colour and surface code are shared state that applies to
 * whatever is added next, so they must be set before the shape. Build hands the mesh over and
 * leaves the builder with an empty one.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Determinant of the rotation and scale part. Its sign is what matters here: a scale of (-1, 1, 1)
// gives -1, which means the transform mirrors.
float Det3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

Vector3 AxisVector(MeshBuilder::Axis a) {
    switch (a) {
    case MeshBuilder::Axis::X:
        return {1, 0, 0};
    case MeshBuilder::Axis::Y:
        return {0, 1, 0};
    default:
        return {0, 0, 1};
    }
}

/// Two unit vectors perpendicular to `a` and to each other.
void Basis(const Vector3& a, Vector3& u, Vector3& w) {
    // The cross product with a nearly parallel reference would be close to zero and have no usable
    // direction, so an axis near Y takes X as its reference.
    Vector3 ref = std::fabs(a.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    u = Vector3::Cross(ref, a).normalized();
    w = Vector3::Cross(a, u).normalized();
}

// Shoelace formula: positive for anticlockwise outlines, negative for clockwise. The square (0,0),
// (1,0), (1,1), (0,1) gives +1.
float SignedArea(std::span<const Vector2> p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& q = p[i];
        const Vector2& r = p[(i + 1) % n];
        a += q.x * r.y - r.x * q.y;
    }
    return a * 0.5f;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, zero when all three are in line.
float Cross2(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

} // namespace

MeshBuilder& MeshBuilder::SetTransform(const Matrix4x4& m) {
    matrix_ = m;
    return *this;
}

MeshBuilder& MeshBuilder::Push(const Matrix4x4& m) {
    stack_.push_back(matrix_);
    // Multiplying on the right nests the new transform inside the current one: points go through m
    // first, then through the outer matrix.
    matrix_ = matrix_ * m;
    return *this;
}

MeshBuilder& MeshBuilder::Push(const Vector3& t, const Vector3& euler, const Vector3& s) {
    return Push(Matrix4x4::TRS(t, Quaternion::Euler(euler), s));
}

MeshBuilder& MeshBuilder::Pop() {
    // A Pop without a matching Push leaves the current transform as it is.
    if (!stack_.empty()) {
        matrix_ = stack_.back();
        stack_.pop_back();
    }
    return *this;
}

void MeshBuilder::Emit(const Vector3& p, const Vector3& n, Vector2 uv) {
    // The index is taken before the vertex is appended, so size() is the new vertex's own
    // position. Corners are never shared between faces, which keeps the shading flat.
    mesh_->indices.push_back(static_cast<uint32_t>(mesh_->vertices.size()));
    mesh_->vertices.push_back({p, n, color_, uv, surface_});
}

void MeshBuilder::Triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 A = P(a), B = P(b), C = P(c);
    // A mirroring transform turns clockwise into anticlockwise; undo that.
    if (Det3(matrix_) < 0) std::swap(B, C);
    Vector3 n = Vector3::Cross(B - A, C - A).normalized();
    Emit(A, n, {0, 0});
    Emit(B, n, {0, 1});
    Emit(C, n, {1, 1});
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    Vector3 A = P(a), B = P(b), C = P(c), D = P(d);
    Vector2 ua{0, 0}, ub{0, 1}, uc{1, 1}, ud{1, 0};
    if (Det3(matrix_) < 0) {
        // Exchanging B and D reverses the winding but keeps the A-C diagonal; the texture
        // coordinates move along so each stays with its corner.
        std::swap(B, D);
        std::swap(ub, ud);
    }
    Vector3 n = Vector3::Cross(B - A, C - A);
    // If the first three corners are in line or two coincide, that half has no normal, so the
    // other half supplies it. Both halves share one normal, which suits flat quads.
    if (n.magnitude() < 1e-12f) n = Vector3::Cross(C - A, D - A);
    n = n.normalized();
    Emit(A, n, ua);
    Emit(B, n, ub);
    Emit(C, n, uc);
    Emit(A, n, ua);
    Emit(C, n, uc);
    Emit(D, n, ud);
}

namespace {
/// Orders a quad so that it winds clockwise seen from the side `out` points to.
struct Facing {
    // Works on corners before the builder's transform; mirroring is left to Triangle and Quad. A
    // face without area gives 0 and keeps its order.
    static bool Flip(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& out) {
        return Vector3::Dot(Vector3::Cross(b - a, c - a), out) < 0;
    }
};
} // namespace

void MeshBuilder::Box(const Vector3& c, const Vector3& size) {
    Vector3 h = size * 0.5f;
    const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& f : n) {
        Vector3 u, v;
        // u and v are the half edges of the face. For size (2, 4, 6) the +X face has u = (0, 0, 3)
        // and v = (0, 2, 0); cross(v, u) is (6, 0, 0), so u stays, while the -X face negates it.
        if (f.x != 0) {
            u = {0, 0, h.z};
            v = {0, h.y, 0};
        } else if (f.y != 0) {
            u = {h.x, 0, 0};
            v = {0, 0, h.z};
        } else {
            u = {h.x, 0, 0};
            v = {0, h.y, 0};
        }
        Vector3 fc = c + Vector3{f.x * h.x, f.y * h.y, f.z * h.z};
        // Clockwise from outside: cross(v, u) must point along the face normal.
        if (Vector3::Dot(Vector3::Cross(v, u), f) < 0) u = -u;
        Quad(fc - u - v, fc - u + v, fc + u + v, fc + u - v);
    }
}

void MeshBuilder::Cylinder(const Vector3& c, float r, float len, Axis axis, int seg) {
    // Cone starts from its base, whereas `c` is the middle of the cylinder, hence the shift by
    // half the length.
    Cone(c - AxisVector(axis) * (len * 0.5f), r, r, len, axis, seg);
}

void MeshBuilder::Cone(const Vector3& base, float r0, float r1, float height, Axis axis, int seg) {
    // Fewer than three sides enclose nothing.
    seg = std::max(seg, 3);
    Vector3 a = AxisVector(axis), u, w;
    Basis(a, u, w);
    Vector3 top = base + a * height;
    // Circumscribed polygon: the flats touch the true circle, so a wheel's lowest flat sits
    // exactly on the rail.
    float grow = 1.0f / std::cos(Mathf::PI / static_cast<float>(seg));
    // With 4 sides the factor is 1 / cos 45° = 1.414, so for radius 1 the corners lie at 1.414 and
    // the middles of the flats at exactly 1.
    r0 *= grow;
    r1 *= grow;
    auto ring = [&](const Vector3& o, float r, int i) {
        float t = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(seg);
        return o + u * (std::cos(t) * r) + w * (std::sin(t) * r);
    };
    for (int i = 0; i < seg; ++i) {
        Vector3 b0 = ring(base, r0, i), b1 = ring(base, r0, i + 1);
        Vector3 t0 = ring(top, r1, i), t1 = ring(top, r1, i + 1);
        Vector3 mid = (b0 + b1 + t0 + t1) * 0.25f;
        // Points from the axis to the middle of this side, with anything along the axis removed
        // next; it is the outward hint for Flip.
        Vector3 out = mid - (base + top) * 0.5f;
        out = out - a * Vector3::Dot(out, a);
        // At a tip t0 and t1 coincide, so the side is one triangle, and the top cap further down
        // is left out as well.
        if (r1 <= 1e-6f) {
            if (Facing::Flip(b0, top, b1, out))
                Triangle(b0, b1, top);
            else
                Triangle(b0, top, b1);
        } else if (Facing::Flip(b0, t0, t1, out)) {
            Quad(b0, b1, t1, t0);
        } else {
            Quad(b0, t0, t1, b1);
        }
        // Each step adds one slice of the end caps, a fan round the centre: the base faces against
        // the axis, the top along it.
        if (r0 > 1e-6f) {
            if (Facing::Flip(base, b0, b1, -a))
                Triangle(base, b1, b0);
            else
                Triangle(base, b0, b1);
        }
        if (r1 > 1e-6f) {
            if (Facing::Flip(top, t0, t1, a))
                Triangle(top, t1, t0);
            else
                Triangle(top, t0, t1);
        }
    }
}

void MeshBuilder::Sphere(const Vector3& c, float r, int seg) {
    // At least 4 segments give at least 2 rings, so the top and bottom rings are never the same
    // one.
    seg = std::max(seg, 4);
    int rings = std::max(seg / 2, 2);
    auto pt = [&](int i, int j) {
        // th runs from 0 at the top pole to PI at the bottom. The corners lie on the sphere, so
        // the flats sit slightly inside the radius, unlike Cone's.
        float th = Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
        float ph = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(seg);
        return c +
               Vector3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)} * r;
    };
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            Vector3 a = pt(i, j), b = pt(i + 1, j), d = pt(i, j + 1), e = pt(i + 1, j + 1);
            Vector3 out = (a + b + d + e) * 0.25f - c;
            // In the first ring a and b meet at the pole, so a quad would have a side of no
            // length; a triangle is used instead.
            if (j == 0) {
                if (Facing::Flip(a, e, d, out))
                    Triangle(a, d, e);
                else
                    Triangle(a, e, d);
            } else if (j == rings - 1) {
                // In the last ring d and e meet at the bottom pole.
                if (Facing::Flip(a, b, d, out))
                    Triangle(a, d, b);
                else
                    Triangle(a, b, d);
            } else if (Facing::Flip(a, b, e, out)) {
                Quad(a, d, e, b);
            } else {
                Quad(a, b, e, d);
            }
        }
}

// Cuts off ears: a convex corner with no other point in its triangle is emitted and removed until
// three corners remain. The result holds index triples into `poly`, at most n - 2 of them, wound
// like the outline, and is empty for fewer than three points or almost no area. Callers turn the
// triangles to face the right way themselves.
std::vector<int> MeshBuilder::Triangulate(std::span<const Vector2> poly) {
    std::vector<int> out;
    int n = static_cast<int>(poly.size());
    if (n < 3) return out;
    float area = SignedArea(poly);
    if (std::fabs(area) < 1e-9f) return out;
    // Multiplying the cross products by this makes convex corners positive whichever way the
    // outline runs.
    float sign = area > 0 ? 1.0f : -1.0f;
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i)
        idx[i] = i;
    // An upper bound on passes; each successful pass removes one corner, so n - 3 of them finish
    // the job.
    int guard = n * n;
    while (idx.size() > 3 && guard-- > 0) {
        bool clipped = false;
        int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (Cross2(a, b, c) * sign <= 1e-12f) continue; // reflex or flat corner
            bool inside = false;
            for (int k : idx) {
                if (k == ia || k == ib || k == ic) continue;
                Vector2 p = poly[k];
                // Points on an edge count as inside, so an ear is not cut where another corner
                // touches it.
                if (Cross2(a, b, p) * sign >= 0 && Cross2(b, c, p) * sign >= 0 &&
                    Cross2(c, a, p) * sign >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Erasing shifts the later entries and makes m stale, so the search leaves the loop
            // and starts again on the shorter list.
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break; // self-intersecting outline: keep what we have
    }
    // The remaining three corners form the last triangle. An outline that got stuck earlier still
    // has more than three and adds nothing here.
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

void MeshBuilder::Prism(std::span<const Vector2> o, float z0, float z1) {
    int n = static_cast<int>(o.size());
    if (n < 3) return;
    float sign = SignedArea(o) > 0 ? 1.0f : -1.0f; // +1: anticlockwise in x-right/y-up
    std::vector<int> tris = Triangulate(o);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        Vector2 a = o[tris[t]], b = o[tris[t + 1]], c = o[tris[t + 2]];
        for (float z : {z0, z1}) {
            Vector3 A{a.x, a.y, z}, B{b.x, b.y, z}, C{c.x, c.y, z};
            // Each cap faces away from the other, whichever of z0 and z1 is larger: with z0 = 2
            // and z1 = 0 the cap at 2 faces +Z and the one at 0 faces -Z.
            Vector3 out{0, 0, z == z0 ? (z0 < z1 ? -1.0f : 1.0f) : (z0 < z1 ? 1.0f : -1.0f)};
            if (Facing::Flip(A, B, C, out))
                Triangle(A, C, B);
            else
                Triangle(A, B, C);
        }
    }
    for (int i = 0; i < n; ++i) {
        Vector2 p = o[i], q = o[(i + 1) % n];
        Vector2 e = q - p;
        // For an anticlockwise outline the edge (0,0) to (1,0) has e = (1, 0) and gives (0, -1),
        // away from the interior above it; `sign` turns this round for clockwise outlines.
        Vector3 out = Vector3{e.y, -e.x, 0} * sign; // right of the edge for anticlockwise
        Vector3 a{p.x, p.y, z0}, b{p.x, p.y, z1}, c{q.x, q.y, z1}, d{q.x, q.y, z0};
        if (Facing::Flip(a, b, c, out))
            Quad(a, d, c, b);
        else
            Quad(a, b, c, d);
    }
}

void MeshBuilder::Sweep(std::span<const Vector2> o, std::span<const Vector3> path, bool closed,
                        bool caps) {
    int n = static_cast<int>(o.size()), m = static_cast<int>(path.size());
    if (n < 2 || m < 2) return;
    Vector2 centroid{};
    for (Vector2 p : o)
        centroid += p;
    centroid = centroid / static_cast<float>(n);
    // One copy of the outline per path point: outline point i at path point j is at j * n + i.
    std::vector<Vector3> rings(static_cast<size_t>(n) * m);
    std::vector<Vector3> centres(m);
    for (int j = 0; j < m; ++j) {
        // The direction at an inner point runs from its previous to its next neighbour, so
        // adjoining segments share one ring and meet without a gap. The ends use their single
        // segment.
        Vector3 prev = path[std::max(j - 1, 0)], next = path[std::min(j + 1, m - 1)];
        Vector3 t = (next - prev).normalized();
        Vector3 right = Vector3::Cross(Vector3::up(), t);
        // A vertical path is parallel to up and leaves no sideways direction, so X stands in.
        // Otherwise right is horizontal: a path along +Z puts the outline's x on +X and its y on
        // +Y.
        if (right.magnitude() < 1e-5f) right = {1, 0, 0};
        right = right.normalized();
        Vector3 up = Vector3::Cross(t, right).normalized();
        for (int i = 0; i < n; ++i)
            rings[j * n + i] = path[j] + right * o[i].x + up * o[i].y;
        // The outline's centroid carried along the path; the walls below are turned to face away
        // from it.
        centres[j] = path[j] + right * centroid.x + up * centroid.y;
    }
    // An open outline leaves out the wall from its last point back to the first.
    int edges = closed ? n : n - 1;
    for (int j = 0; j + 1 < m; ++j)
        for (int i = 0; i < edges; ++i) {
            int i2 = (i + 1) % n;
            Vector3 a = rings[j * n + i], b = rings[(j + 1) * n + i];
            Vector3 c = rings[(j + 1) * n + i2], d = rings[j * n + i2];
            Vector3 out = (a + b + c + d) * 0.25f - (centres[j] + centres[j + 1]) * 0.5f;
            if (Facing::Flip(a, b, c, out))
                Quad(a, d, c, b);
            else
                Quad(a, b, c, d);
        }
    if (caps && n >= 3) {
        // Triangulate joins the last point to the first itself, so caps fill the outline even when
        // `closed` is false.
        std::vector<int> tris = Triangulate(o);
        for (int end : {0, m - 1}) {
            // The first cap looks back from the start of the path, the last one onwards past its
            // end.
            Vector3 dir = (end == 0 ? path[0] - path[1] : path[m - 1] - path[m - 2]).normalized();
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                Vector3 A = rings[end * n + tris[t]], B = rings[end * n + tris[t + 1]],
                        C = rings[end * n + tris[t + 2]];
                if (Facing::Flip(A, B, C, dir))
                    Triangle(A, C, B);
                else
                    Triangle(A, B, C);
            }
        }
    }
}

void MeshBuilder::Merge(const Mesh& mesh, const Matrix4x4& m, const Color& tint) {
    Matrix4x4 full = matrix_ * m;
    // Normals need the inverse transpose: under a non-uniform scale the plain matrix would tilt
    // them off the surface.
    Matrix4x4 nm = full.inverse().transpose();
    bool mirror = Det3(full) < 0;
    // Read before anything is appended, because the copied indices are shifted by it: with 100
    // vertices already here, index 3 becomes 103.
    uint32_t base = static_cast<uint32_t>(mesh_->vertices.size());
    for (const Vertex& v : mesh.vertices) {
        Vertex o = v;
        o.position = full.MultiplyPoint3x4(v.position);
        o.normal = nm.MultiplyVector(v.normal).normalized();
        Color c = v.color.ToColor();
        // Color32::From clamps, so a tint above 1 brightens up to full and no further.
        o.color = Color32::From({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
        mesh_->vertices.push_back(o);
    }
    // Last triangle first: a built mesh holds its triangles last added first (see Build), and
    // Build reverses this builder's list again, so the merged model keeps its details first.
    for (size_t t = mesh.indices.size() / 3; t-- > 0;) {
        const size_t i = 3 * t;
        uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (mirror) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {base + a, base + b, base + c});
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    auto out = mesh_;
    // Models are built base first, details on it after (a body, then its windows; ballast,
    // then sleepers and rails). Drawn in that order every detail is shaded over a surface
    // already shaded under it; drawn details first, the depth test rejects the surface there
    // before it is shaded. So the triangles come out last added first.
    std::vector<uint32_t>& ix = out->indices;
    const size_t tris = ix.size() / 3;
    // Whole triples change places, so the winding inside each triangle stays. With three
    // triangles, 0 1 2 becomes 2 1 0 and the middle one does not move.
    for (size_t t = 0; t < tris / 2; ++t)
        std::swap_ranges(ix.begin() + static_cast<long>(3 * t),
                         ix.begin() + static_cast<long>(3 * t + 3),
                         ix.begin() + static_cast<long>(3 * (tris - 1 - t)));
    // The lists grew by doubling; a finished model keeps only what it holds (up to half less).
    out->vertices.shrink_to_fit();
    out->indices.shrink_to_fit();
    // Adding shapes does not update the bounds, so they are computed once here, over the finished
    // vertices.
    out->RecalculateBounds();
    out->MarkChanged();
    // A new mesh is needed because the caller now holds the old one; further shapes would
    // otherwise be added to the model just returned.
    mesh_ = std::make_shared<Mesh>();
    surface_ = 0;
    stack_.clear();
    matrix_ = Matrix4x4::identity();
    return out;
}

} // namespace engine
