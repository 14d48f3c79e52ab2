/*
 * Turns a piece's local points into a world-space centre line and answers questions about it by
 * distance. Refresh builds three arrays of equal length (world points, running arc length,
 * smoothed tangents), and the geometry queries call it first, so callers need no update call of
 * their own. Sample maps a distance to a point and direction; Project goes from a world point back
 * to a distance. Passability is worked out from the colliders on each call, not cached. The
 * lifecycle hooks keep the piece listed in RailGraph while it is active.
 */
#include "engine/physics/TrackPiece.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/RailGraph.h"

#include "engine/math/Mathf.h"

#include <algorithm>

namespace engine {

TrackPiece::~TrackPiece() = default;

void TrackPiece::Refresh() const {
    // A destroyed piece still on a train's route keeps its last geometry.
    if (!alive() && cacheVersion_ != ~0u) return;
    Transform* t = alive() ? transform() : nullptr;
    const uint32_t v = t ? t->version() : 0;
    // The cache is keyed on the transform's version and the number of points. Moving a point in
    // place changes neither, so such an edit needs MarkChanged to be seen.
    if (v == cacheVersion_ && cacheCount_ == points.size()) return;
    cacheVersion_ = v;
    cacheCount_ = points.size();
    const size_t n = points.size();
    world_.resize(n);
    cumulative_.resize(n);
    vertexTangent_.resize(n);
    for (size_t i = 0; i < n; ++i)
        world_[i] = t ? t->TransformPoint(points[i]) : points[i];
    float s = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) s += (world_[i] - world_[i - 1]).magnitude();
        cumulative_[i] = s;
    }
    // Vertex tangents average the two segments so orientation turns smoothly along curves.
    for (size_t i = 0; i < n; ++i) {
        // An end vertex has one neighbour, so the missing side stays zero and the tangent is that
        // of the single segment. Between segments along +Z and +X the result is about (0.71, 0,
        // 0.71).
        Vector3 in = i > 0 ? (world_[i] - world_[i - 1]).normalized() : Vector3{};
        Vector3 out = i + 1 < n ? (world_[i + 1] - world_[i]).normalized() : Vector3{};
        Vector3 d = (in + out).normalized();
        // The sum vanishes when the line doubles back on itself or when neighbouring points
        // coincide. The outgoing segment wins, then the incoming one, then the object's forward,
        // so the stored tangent is not left zero.
        if (d.sqrMagnitude() == 0) d = out.sqrMagnitude() > 0 ? out : in;
        if (d.sqrMagnitude() == 0) d = t ? t->forward() : Vector3::forward();
        vertexTangent_[i] = d;
    }
}

float TrackPiece::length() const {
    Refresh();
    return cumulative_.empty() ? 0.0f : cumulative_.back();
}

void TrackPiece::Sample(float d, Vector3& point, Vector3& tangent) const {
    Refresh();
    const size_t n = world_.size();
    if (n == 0) {
        point = alive() ? transform()->position() : Vector3{};
        tangent = alive() ? transform()->forward() : Vector3::forward();
        return;
    }
    if (n == 1) {
        point = world_[0];
        tangent = vertexTangent_[0];
        return;
    }
    if (d <= 0) {
        tangent = (world_[1] - world_[0]).normalized();
        // d is zero or negative here, so this steps backwards from the start: -2 gives a point 2 m
        // before it.
        point = world_[0] + tangent * d;
        return;
    }
    if (d >= cumulative_.back()) {
        tangent = (world_[n - 1] - world_[n - 2]).normalized();
        point = world_[n - 1] + tangent * (d - cumulative_.back());
        return;
    }
    // Finds the first vertex strictly beyond d. The ends were handled above, so i lies between 1
    // and n - 1 and a is valid. With arc lengths 0, 5, 10 and d = 7, i is 2, a is 1 and u is 0.4.
    const size_t i = static_cast<size_t>(
        std::upper_bound(cumulative_.begin(), cumulative_.end(), d) - cumulative_.begin());
    const size_t a = i - 1;
    const float seg = cumulative_[i] - cumulative_[a];
    const float u = seg > 0 ? (d - cumulative_[a]) / seg : 0.0f;
    point = Vector3::LerpUnclamped(world_[a], world_[i], u);
    tangent = Vector3::LerpUnclamped(vertexTangent_[a], vertexTangent_[i], u).normalized();
    // Opposite vertex tangents can cancel out midway; the segment's own direction then stands in.
    if (tangent.sqrMagnitude() == 0) tangent = (world_[i] - world_[a]).normalized();
}

Vector3 TrackPiece::PointAt(float d) const {
    Vector3 p, t;
    Sample(d, p, t);
    return p;
}

Vector3 TrackPiece::TangentAt(float d) const {
    Vector3 p, t;
    Sample(d, p, t);
    return t;
}

Vector3 TrackPiece::startPoint() const {
    Refresh();
    return world_.empty() ? (alive() ? transform()->position() : Vector3{}) : world_.front();
}

Vector3 TrackPiece::endPoint() const {
    Refresh();
    return world_.empty() ? (alive() ? transform()->position() : Vector3{}) : world_.back();
}

float TrackPiece::Project(const Vector3& p, float& sqrDist) const {
    Refresh();
    sqrDist = Mathf::Infinity;
    if (world_.empty()) return 0.0f;
    if (world_.size() == 1) {
        sqrDist = (p - world_[0]).sqrMagnitude();
        return 0.0f;
    }
    float best = 0;
    for (size_t i = 0; i + 1 < world_.size(); ++i) {
        const Vector3 a = world_[i], ab = world_[i + 1] - a;
        const float l2 = ab.sqrMagnitude();
        float u = l2 > 0 ? Vector3::Dot(p - a, ab) / l2 : 0.0f;
        // Clamping keeps the nearest point on the segment instead of on its endless line. A
        // segment starting at arc length 20 and 10 m long, with u = 0.3, gives distance 23.
        u = std::clamp(u, 0.0f, 1.0f);
        const float d2 = (a + ab * u - p).sqrMagnitude();
        // The strict comparison keeps the earliest segment on a tie, as where a line crosses
        // itself.
        if (d2 < sqrDist) {
            sqrDist = d2;
            best = cumulative_[i] + u * (cumulative_[i + 1] - cumulative_[i]);
        }
    }
    return best;
}

bool TrackPiece::IsPassable() const {
    GameObject* g = gameObject();
    if (!alive() || !g || !g->activeInHierarchy()) return false;
    bool any = false, enabled = false;
    // Colliders of this piece: on its object and below, except below another piece.
    g->VisitSubtree(true, [&](GameObject* o) {
        if (o != g && o->GetComponent<TrackPiece>()) return true;
        for (auto& c : o->components())
            if (auto* col = dynamic_cast<Collider*>(c.get())) {
                // Triggers count neither way, so a piece whose colliders are all triggers passes
                // as having none and stays passable.
                if (col->isTrigger) continue;
                any = true;
                if (col->isActive()) enabled = true;
            }
        return !enabled;
    });
    return !any || enabled;
}

void TrackPiece::WarnTooShort() {
    // warned_ is not cleared again, so a piece logs this once in its lifetime even if its points
    // change.
    if (warned_) return;
    warned_ = true;
    Log::Error("TrackPiece on '" + gameObject()->path() + "': 'points' holds " +
               std::to_string(points.size()) +
               " point(s); a centre line needs at least two, so trains cannot use this piece");
}

void TrackPiece::OnActiveChanged(bool active) {
    if (active && !registered_) {
        registered_ = true;
        RailGraph::AddPiece(this);
    } else if (!active && registered_) {
        registered_ = false;
        RailGraph::RemovePiece(this);
    }
}

void TrackPiece::OnRemoved() {
    // Deactivation may already have taken the piece out of the graph; the flag pairs each AddPiece
    // with a single RemovePiece, whichever hook comes first.
    if (registered_) {
        registered_ = false;
        RailGraph::RemovePiece(this);
    }
}

ENGINE_REGISTER_TYPE(TrackPiece, engine::Component) {
    type.field("points", &TrackPiece::points)
        .property<float>("length", [](TrackPiece& t) { return t.length(); })
        .property<bool>("passable", [](TrackPiece& t) { return t.IsPassable(); });
}

} // namespace engine
