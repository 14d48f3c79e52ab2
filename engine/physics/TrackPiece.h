#pragma once
// A piece of track: a centre line (points in the object's local space, metres) and the
// colliders on its object and below it. Pieces join end to end where their end points meet
// (within RailGraph::kJoinTolerance). A piece can be driven onto while its object is active and
// it has an enabled collider (or no collider at all); at a joint with two continuations that is
// what picks the branch, so enabling one branch's colliders switches the junction.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

/// A track piece. The centre line runs from points.front() (the start) to points.back().
class TrackPiece : public Component {
  public:
    ~TrackPiece() override;
    /// Centre line in local space: the height trains ride at. At least two points.
    std::vector<Vector3> points;

    /// Length of the centre line in world space, metres.
    float length() const;
    /// World point and unit tangent (towards the end) at `distance` metres from the start;
    /// beyond the ends the line is extended straight.
    Vector3 PointAt(float distance) const;
    Vector3 TangentAt(float distance) const;
    void Sample(float distance, Vector3& point, Vector3& tangent) const;
    Vector3 startPoint() const;
    Vector3 endPoint() const;
    /// Nearest point of the centre line to `world`: returns its distance along the line and
    /// the squared distance from `world` in `sqrDist`.
    float Project(const Vector3& world, float& sqrDist) const;
    /// Active, and has an enabled collider of its own (or no collider at all).
    bool IsPassable() const;
    /// Drops the cached world geometry (after changing `points` from code).
    void MarkChanged() { cacheVersion_ = ~0u; }
    /// Logs, once, that the piece has too few points to be driven on.
    void WarnTooShort();

  protected:
    void OnActiveChanged(bool active) override;
    void OnRemoved() override;

  private:
    void Refresh() const;
    mutable std::vector<Vector3> world_;    // world points
    mutable std::vector<float> cumulative_; // arc length at each point
    mutable std::vector<Vector3> vertexTangent_;
    mutable uint32_t cacheVersion_ = ~0u;
    mutable size_t cacheCount_ = 0;
    bool registered_ = false;
    bool warned_ = false;
};

} // namespace engine
