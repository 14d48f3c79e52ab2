#pragma once
// The root of a train that rides the rail graph. Every Rigidbody on this object and below it
// (except kinematic ones) is a rail body: the whole train moves as one along the track, each
// body keeping the distance behind the lead, the side offset, the height and the rotation it
// had relative to this root when the train was placed. The root itself is the reference
// point: placing the train puts the root on the centre line, facing along it, and the root
// moves along the line with the train (children that are not bodies ride along rigidly).
//
// Each fixed step the train's speed changes by the forces and torques on its bodies (driven
// wheels' torque over their radius), against the bodies' masses and wheel inertia, drag,
// gravity along gradients, the wheels' maximum angular velocity and locked rotations; the
// model is written down in docs/physics.md. A wheel is a rail body with a sphere or capsule
// collider on its own object (the collider's radius is the wheel radius).
//
// At a joint the lead takes the passable continuation; the bodies behind follow the lead's
// route. Running past an end with no passable continuation derails the train: its bodies
// become free bodies and fall.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace engine {

class Rigidbody;
class TrackPiece;

/// A train on the rails (put it on the train's root object).
class RailTrain : public Component {
  public:
    ~RailTrain() override;

    /// Speed along the track, m/s; positive towards the root's forward (+Z) direction.
    float speed() const { return speed_; }
    void setSpeed(float v) { speed_ = v; }
    /// The train has been put on the line and has not derailed.
    bool onRails() const { return placed_ && !derailed_; }
    bool derailed() const { return derailed_; }
    /// Puts the root at the nearest point of a passable track to `position` (facing the track
    /// direction closest to `rotation`'s forward) and lines the bodies up behind and ahead of it
    /// as they were laid out relative to the root. The speed becomes 0. False (train left
    /// where it is, with a logged warning) when no track lies within RailGraph::kPlaceDistance.
    bool PlaceOnLine(const Vector3& position, const Quaternion& rotation);
    /// The same with Euler angles in degrees (for scripts and content).
    bool PlaceAt(const Vector3& position, const Vector3& euler);
    /// Leaves the rails now: every body becomes a free body with its current velocity.
    void Derail();
    /// The piece under the lead body, or null when not on the rails.
    TrackPiece* leadPiece() const;
    /// Distance of the lead body ahead of the root and of the last body (negative), metres.
    float frontOffset() const { return frontOffset_; }
    float backOffset() const { return backOffset_; }
    /// Route distance of the root, metres, growing as the train runs forward.
    double distance() const { return rootS_; }
    /// The rail bodies, front to back.
    std::vector<Rigidbody*> bodies() const;

    // ---- engine-internal ----
    void MarkBodiesChanged() { bodiesDirty_ = true; }
    Vector3 VelocityOf(const Rigidbody* rb) const;
    Vector3 AngularVelocityOf(const Rigidbody* rb) const;
    void SetVelocityOf(const Rigidbody* rb, const Vector3& v);
    void SetAngularVelocityOf(const Rigidbody* rb, const Vector3& w);
    void BodyLeaving(Rigidbody* rb);
    /// Gathers the bodies and puts the train on the line if that has not happened yet (done
    /// at the end of every frame and before every step). True when on the rails.
    bool EnsurePlaced();
    void Step(float dt);

  protected:
    void OnActiveChanged(bool active) override;
    void OnRemoved() override;

  private:
    struct Body {
        Rigidbody* rb = nullptr;
        float offset = 0;  // route distance ahead of the root, metres
        float lateral = 0; // to the right of the centre line
        float vertical = 0;
        Quaternion rest;                // rotation relative to the line frame
        float radius = 0;               // wheel radius, 0 for a carriage
        float inertiaFactor = 0;        // I / (m r^2): 0.4 sphere, 0.5 capsule (disc)
        const Rigidbody* key = nullptr; // identity kept while the body is away
        float spin = 0;                 // accumulated rolling angle, radians
        Vector3 tangent{0, 0, 1};
        Vector3 up{0, 1, 0};
        int hint = 0;
    };
    struct Segment {
        Ref<TrackPiece> piece;
        bool reversed = false;
        double start = 0; // route distance where the segment begins
        float length = 0;
    };
    bool CollectBodies();
    bool Place(const Vector3& position, const Vector3& forward);
    bool ExtendFront();
    bool ExtendBack();
    void Trim();
    void SampleRoute(double s, int& hint, Vector3& point, Vector3& tangent) const;
    void PoseBodies();
    void Integrate(float dt);

    std::vector<Body> bodies_;
    std::vector<int> poseOrder_; // indices into bodies_, parents first
    std::vector<Segment> route_;
    float speed_ = 0;
    double rootS_ = 0;
    float frontOffset_ = 0, backOffset_ = 0;
    bool placed_ = false;
    bool derailed_ = false;
    bool bodiesDirty_ = true;
    bool registered_ = false;
    unsigned placeAttemptGeneration_ = ~0u;
    uint32_t placeAttemptVersion_ = ~0u;
};

} // namespace engine
