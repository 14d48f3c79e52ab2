/*
 * Moves a whole train as one value, the root's distance along a route of joined track segments,
 * with a single speed shared by its bodies. Each step turns the forces pending on the bodies into
 * a speed change, advances the distance, extends the route at either end as needed, trims it and
 * poses root and bodies from it. Bodies refer back through train_ and trainSlot_, an index into
 * bodies_, so a velocity read or written on one body goes through the train's speed. Bodies must
 * be collected before placing, and the train placed before stepping. Derailing frees the bodies
 * with matching velocities and ends rail motion.
 */
#include "engine/physics/RailTrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackPiece.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/RailGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Route kept beyond the train's ends before pieces are dropped, metres.
constexpr float kRouteMargin = 1.0f;

// Only the tangent goes in, with world up as reference, so the frame carries no roll of the
// track's own.
Quaternion LineFrame(const Vector3& tangent) {
    return Quaternion::LookRotation(tangent, Vector3::up());
}

std::string Describe(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}
} // namespace

RailTrain::~RailTrain() = default;

// ---- bodies ------------------------------------------------------------------------------

bool RailTrain::CollectBodies() {
    bodiesDirty_ = false;
    std::vector<Rigidbody*> found = gameObject()->GetComponentsInChildren<Rigidbody>(false);
    // Leaves out dead and kinematic bodies, and those whose parent lookup finds a different train
    // nested under this one.
    std::erase_if(found, [&](Rigidbody* rb) {
        return !rb->alive() || rb->isKinematic ||
               rb->gameObject()->GetComponentInParent<RailTrain>() != this;
    });
    std::vector<Body> next;
    next.reserve(found.size());
    Transform* root = transform();
    const Quaternion inv = Quaternion::Inverse(root->rotation());
    const Vector3 origin = root->position();
    for (Rigidbody* rb : found) {
        // Known bodies keep their recorded offset, rest pose and spin. Measuring again on a curve
        // would take the chord for the track distance: on a 20 m radius, a body 10 m ahead along
        // the rail would come out at offset 9.59 with 2.45 m of lateral shift. The search uses key
        // because BodyLeaving and Derail null rb.
        auto it = std::find_if(bodies_.begin(), bodies_.end(),
                               [&](const Body& b) { return b.key == rb; });
        Body b;
        if (it != bodies_.end()) {
            b = *it;
        } else {
            Transform* t = rb->transform();
            // Undoes the root's rotation and position but not its scale, so the offsets are world
            // lengths. Positive z lies ahead of the root.
            const Vector3 local = inv * (t->position() - origin);
            b.offset = local.z;
            b.lateral = local.x;
            b.vertical = local.y;
            b.rest = (inv * t->rotation()).normalized();
            b.key = rb;
            // A wheel rolls on the collider on its own object: sphere or capsule.
            const Vector3 s = t->lossyScale();
            // The largest axis wins and mirroring is ignored: scale (1, -2, 1) with radius 0.5
            // gives 1.0.
            const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            if (auto* sc = rb->GetComponent<SphereCollider>()) {
                b.radius = sc->radius * scale;
                // Moment of inertia divided by mass times radius squared: 2/5 for a solid sphere,
                // and below 1/2 for a solid cylinder, which stands in for the capsule.
                b.inertiaFactor = 0.4f;
            } else if (auto* cc = rb->GetComponent<CapsuleCollider>()) {
                b.radius = cc->radius * scale;
                b.inertiaFactor = 0.5f;
            }
            // A zero radius marks a body that does not roll. It also keeps tiny radii out of the
            // divisions by radius in Integrate and Derail.
            if (b.radius < 1e-3f) b.radius = 0.0f;
        }
        b.rb = rb;
        next.push_back(b);
    }
    // Bodies that left the train go free (or whatever their new parent makes them).
    for (Body& old : bodies_) {
        if (!old.rb) continue;
        bool kept =
            std::any_of(next.begin(), next.end(), [&](const Body& b) { return b.rb == old.rb; });
        // If another train has already claimed the body, its link must stay untouched.
        if (!kept && old.rb->train_ == this) {
            old.rb->train_ = nullptr;
            old.rb->trainSlot_ = -1;
            detail::PhysicsWorld::BodyChanged(old.rb);
        }
    }
    // Front to back, so the first and last entries give the train's extent below.
    std::stable_sort(next.begin(), next.end(),
                     [](const Body& a, const Body& b) { return a.offset > b.offset; });
    bodies_ = std::move(next);
    poseOrder_.resize(bodies_.size());
    // Depth is the number of transforms from the body up to the scene root. Sorting by it puts a
    // parent body ahead of the bodies below it, as PoseBodies needs.
    std::vector<int> depth(bodies_.size());
    for (size_t i = 0; i < bodies_.size(); ++i) {
        poseOrder_[i] = static_cast<int>(i);
        for (Transform* t = bodies_[i].rb->transform(); t; t = t->parent())
            ++depth[i];
    }
    std::stable_sort(poseOrder_.begin(), poseOrder_.end(), [&](int a, int b) {
        return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)];
    });
    frontOffset_ = bodies_.empty() ? 0.0f : bodies_.front().offset;
    backOffset_ = bodies_.empty() ? 0.0f : bodies_.back().offset;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* rb = bodies_[i].rb;
        // Slots are rewritten for every body because a newcomer or a departure shifts the indices
        // of the others. The physics world is told only about bodies new to the train.
        rb->trainSlot_ = static_cast<int>(i);
        if (rb->train_ != this) {
            rb->train_ = this;
            detail::PhysicsWorld::BodyChanged(rb);
        }
    }
    return !bodies_.empty();
}

void RailTrain::BodyLeaving(Rigidbody* rb) {
    // The entry stays in place with a null rb, so the slots of the other bodies remain valid until
    // the next CollectBodies.
    for (Body& b : bodies_)
        if (b.rb == rb) b.rb = nullptr;
    if (rb->train_ == this) rb->train_ = nullptr;
    rb->trainSlot_ = -1;
    bodiesDirty_ = true;
}

std::vector<Rigidbody*> RailTrain::bodies() const {
    std::vector<Rigidbody*> out;
    for (const Body& b : bodies_)
        if (b.rb) out.push_back(b.rb);
    return out;
}

// ---- route -------------------------------------------------------------------------------

void RailTrain::SampleRoute(double s, int& hint, Vector3& point, Vector3& tangent) const {
    const int n = static_cast<int>(route_.size());
    // The hint is the segment found last time. The walk goes both ways from it, so an index made
    // stale by inserting or erasing segments costs extra steps, not a wrong result. The route must
    // not be empty.
    int k = std::clamp(hint, 0, n - 1);
    while (k > 0 && s < route_[k].start)
        --k;
    // A distance exactly on a join belongs to the later segment. Beyond either end of the route
    // the outermost segment is used, with u outside its length.
    while (k + 1 < n && s >= route_[k].start + route_[k].length)
        ++k;
    hint = k;
    const Segment& seg = route_[k];
    // The subtraction is done in double and only the small remainder is narrowed, which keeps
    // precision far along the line.
    const float u = static_cast<float>(s - seg.start);
    TrackPiece* p = seg.piece.get();
    if (seg.reversed) {
        // For a reversed segment with start 30 and length 10, s = 32 gives u = 2, which is 8 along
        // the piece, and the tangent is flipped to the travel direction.
        p->Sample(seg.length - u, point, tangent);
        tangent = tangent * -1.0f;
    } else {
        p->Sample(u, point, tangent);
    }
}

bool RailTrain::ExtendFront() {
    const Segment& last = route_.back();
    TrackPiece* p = last.piece.get();
    // The train leaves a reversed piece by its start point, so the outward heading there is the
    // negated start tangent.
    const Vector3 exit = last.reversed ? p->startPoint() : p->endPoint();
    const Vector3 heading = last.reversed ? p->TangentAt(0) * -1.0f : p->TangentAt(last.length);
    bool rev = false;
    TrackPiece* next = RailGraph::Continuation(p, exit, heading, rev);
    if (!next) return false;
    Segment seg;
    seg.piece = Ref<TrackPiece>(next);
    seg.reversed = rev;
    // last refers into route_, so it must be read before push_back, which may reallocate.
    seg.start = last.start + last.length;
    seg.length = next->length();
    route_.push_back(std::move(seg));
    return true;
}

bool RailTrain::ExtendBack() {
    const Segment& first = route_.front();
    TrackPiece* p = first.piece.get();
    const Vector3 entry = first.reversed ? p->endPoint() : p->startPoint();
    const Vector3 heading = first.reversed ? p->TangentAt(first.length) : p->TangentAt(0) * -1.0f;
    bool rev = false;
    TrackPiece* prev = RailGraph::Continuation(p, entry, heading, rev);
    if (!prev) return false;
    Segment seg;
    seg.piece = Ref<TrackPiece>(prev);
    // If the backward search meets the end of prev, rev is true, yet the train running forwards
    // goes from its start to its end, so the segment is not reversed.
    seg.reversed = !rev; // the train runs it against the search direction
    seg.length = prev->length();
    // Distances grow downwards and rootS_ needs no renumbering: a first start of -5 and a new
    // length of 12 give -17.
    seg.start = first.start - seg.length;
    route_.insert(route_.begin(), std::move(seg));
    return true;
}

void RailTrain::Trim() {
    // The root is posed on the route too, wherever it sits relative to the bodies.
    const double lead = rootS_ + std::max(0.0f, frontOffset_);
    const double tail = rootS_ + std::min(0.0f, backOffset_);
    // The margin stops a train rocking over a join from dropping and searching for the same piece
    // repeatedly. A segment ending at 10 goes once the tail passes 11. One segment is always kept,
    // since sampling needs it.
    while (route_.size() > 1 && route_.front().start + route_.front().length < tail - kRouteMargin)
        route_.erase(route_.begin());
    while (route_.size() > 1 && route_.back().start > lead + kRouteMargin)
        route_.pop_back();
}

TrackPiece* RailTrain::leadPiece() const {
    if (!onRails() || route_.empty()) return nullptr;
    const double lead = rootS_ + frontOffset_;
    // Takes the first segment whose end lies past the front body; if that body overhangs the
    // route, the last piece is returned.
    for (const Segment& s : route_)
        if (lead < s.start + s.length) return s.piece.get();
    return route_.back().piece.get();
}

// ---- placing -----------------------------------------------------------------------------

bool RailTrain::Place(const Vector3& position, const Vector3& forward) {
    float along = 0;
    TrackPiece* p = RailGraph::Nearest(position, RailGraph::kPlaceDistance, along);
    if (!p) return false;
    const float len = p->length();
    // A piece exactly square to the requested forward direction is run in its own direction.
    const bool rev = Vector3::Dot(p->TangentAt(along), forward) < 0;
    route_.clear();
    route_.reserve(16);
    Segment seg;
    seg.piece = Ref<TrackPiece>(p);
    seg.reversed = rev;
    seg.length = len;
    // Chosen so that the root sits at distance 0. With length 10 and along 3, a forward segment
    // starts at -3; a reversed one starts at -7, where u = 7 maps back to 10 - 7 = 3.
    seg.start = rev ? -(len - along) : -along;
    route_.push_back(std::move(seg));
    rootS_ = 0;
    // Extends until the bodies are covered or the track runs out, so a train longer than its track
    // is still placed.
    while (route_.back().start + route_.back().length < rootS_ + frontOffset_ && ExtendFront()) {
    }
    while (route_.front().start > rootS_ + backOffset_ && ExtendBack()) {
    }
    placed_ = true;
    derailed_ = false;
    speed_ = 0;
    for (Body& b : bodies_)
        b.spin = 0;
    PoseBodies();
    return true;
}

bool RailTrain::PlaceOnLine(const Vector3& position, const Quaternion& rotation) {
    // Place needs the front and back offsets to know how much route to lay, so pending body
    // changes are taken in first.
    if (bodiesDirty_ && gameObject()->activeInHierarchy()) CollectBodies();
    if (derailed_) {
        Log::Warning("RailTrain '" + gameObject()->path() +
                     "' has left the rails; place a fresh copy of the train instead");
        return false;
    }
    // Place returns before changing anything when no track is in range, so a failed call keeps an
    // existing placement.
    if (Place(position, rotation * Vector3::forward())) return true;
    Log::Warning("RailTrain '" + gameObject()->path() + "': no passable track within " +
                 std::to_string(static_cast<int>(RailGraph::kPlaceDistance)) + " m of " +
                 Describe(position) + "; the train stays where it is");
    return false;
}

bool RailTrain::PlaceAt(const Vector3& position, const Vector3& euler) {
    return PlaceOnLine(position, Quaternion::Euler(euler));
}

// ---- stepping ----------------------------------------------------------------------------

void RailTrain::PoseBodies() {
    if (route_.empty()) return;
    int hint = 0;
    Vector3 p, t;
    SampleRoute(rootS_, hint, p, t);
    // The root goes first because moving it carries its children along; each body is then given
    // its own world pose.
    transform()->SetPositionAndRotation(p, LineFrame(t));
    // Parents before children: a body below another body is posed after it.
    for (int index : poseOrder_) {
        Body& b = bodies_[static_cast<size_t>(index)];
        SampleRoute(rootS_ + b.offset, b.hint, p, t);
        const Quaternion frame = LineFrame(t);
        const Vector3 right = frame * Vector3::right(), up = frame * Vector3::up();
        // Kept for the next Integrate and for the velocity accessors, which project on these
        // directions rather than sampling the route again.
        b.tangent = t;
        b.up = up;
        if (!b.rb) continue;
        Quaternion rot = frame * b.rest;
        // The angle is applied to the rest pose afresh each time, about the body's own x axis, so
        // rotation error does not build up.
        if (b.radius > 0)
            rot = rot * Quaternion::AngleAxis(b.spin * Mathf::Rad2Deg, Vector3::right());
        b.rb->transform()->SetPositionAndRotation(p + right * b.lateral + up * b.vertical, rot);
    }
}

void RailTrain::Integrate(float dt) {
    const Vector3 g = Physics::gravity();
    // mass includes the rolling inertia of the wheels. A 10 kg sphere wheel counts as 10 + 4 = 14
    // kg, so a 140 N force along the track over 0.02 s gives 2.8 / 14 = 0.2 m/s.
    double mass = 0, impulse = 0, kept = 0;
    float vmax = Mathf::Infinity;
    bool held = false;
    for (Body& b : bodies_) {
        Rigidbody* rb = b.rb;
        if (!rb) continue;
        const float m = std::max(rb->mass, 1e-6f);
        const Vector3 t = b.tangent;
        // Up (0,1,0) crossed with tangent (0,0,1) gives (1,0,0), the axis about which forward
        // rolling is positive.
        const Vector3 axle = Vector3::Cross(b.up, t);
        // Forces along the track: Force, Impulse, VelocityChange, Acceleration.
        impulse +=
            Vector3::Dot(rb->pendingForce[0], t) * dt + Vector3::Dot(rb->pendingForce[1], t) +
            m * (Vector3::Dot(rb->pendingForce[2], t) + Vector3::Dot(rb->pendingForce[3], t) * dt);
        if (rb->useGravity) impulse += m * Vector3::Dot(g, t) * dt;
        mass += m;
        // Drag is averaged by mass. With a step of 0.02, 10 kg at drag 0.5 and 30 kg at drag 0
        // keep 39.9 of 40, so the speed is scaled by 0.9975. The floor at zero stops heavy drag
        // from reversing the train.
        kept += m * std::max(0.0f, 1.0f - rb->drag * dt);
        if (b.radius > 0) {
            const float r = b.radius;
            const float inertia = b.inertiaFactor * m; // I / r^2
            // Torque about the axle pushes the train by torque / radius.
            impulse += (Vector3::Dot(rb->pendingTorque[0], axle) * dt +
                        Vector3::Dot(rb->pendingTorque[1], axle)) /
                           r +
                       inertia * r *
                           (Vector3::Dot(rb->pendingTorque[2], axle) +
                            Vector3::Dot(rb->pendingTorque[3], axle) * dt);
            mass += inertia;
            kept += inertia * std::max(0.0f, 1.0f - rb->angularDrag * dt);
            // The wheel with the lowest limit caps the whole train: 7 rad/s on a 0.5 m radius
            // allows 3.5 m/s.
            vmax = std::min(vmax, std::max(0.0f, rb->maxAngularVelocity) * r);
            // One shared bit is enough to hold the train here, while the position test below needs
            // all the FreezePosition bits.
            if (rb->constraints & RigidbodyConstraints::FreezeRotation) held = true;
        }
        if ((rb->constraints & RigidbodyConstraints::FreezePosition) ==
            RigidbodyConstraints::FreezePosition)
            held = true;
        // Each force has now been counted and must not act again next step.
        rb->ClearPending();
    }
    if (mass <= 0) return;
    double v = speed_ + impulse / mass;
    if (held) v = 0;
    v *= kept / mass;
    v = std::clamp(v, -static_cast<double>(vmax), static_cast<double>(vmax));
    if (std::fabs(v) < 1e-6) v = 0;
    speed_ = static_cast<float>(v);
    // Uses the speed just updated, not the one from the start of the step.
    rootS_ += v * dt;
    // Wrapped to one turn so the float angle stays precise on long runs. At 2 m/s and radius 0.5,
    // a 0.02 s step adds 0.08 rad.
    for (Body& b : bodies_)
        if (b.radius > 0) b.spin = std::fmod(b.spin + speed_ * dt / b.radius, 2.0f * Mathf::PI);
}

bool RailTrain::EnsurePlaced() {
    if (derailed_ || !alive() || !gameObject()->activeInHierarchy()) return false;
    if (bodiesDirty_ && !CollectBodies()) return false;
    if (placed_) return true;
    // Retried only when the track or the root changed since the last try.
    const unsigned gen = RailGraph::generation();
    const uint32_t ver = transform()->version();
    if (gen != placeAttemptGeneration_ || ver != placeAttemptVersion_) {
        placeAttemptGeneration_ = gen;
        placeAttemptVersion_ = ver;
        // A failed try leaves the transform alone, so the saved version still matches and later
        // steps skip the search until something changes.
        Place(transform()->position(), transform()->forward());
    }
    return placed_;
}

void RailTrain::Step(float dt) {
    if (derailed_ || !gameObject()->activeInHierarchy()) return;
    if (!EnsurePlaced()) {
        // Forces gathered while waiting for track are dropped, or they would all act at once in
        // the first step on the rails.
        for (Body& b : bodies_)
            if (b.rb) b.rb->ClearPending();
        return;
    }
    Integrate(dt);
    // Only the end the train runs towards can derail it: a train standing over the start of
    // the line can still pull away from it.
    while (rootS_ + frontOffset_ > route_.back().start + route_.back().length) {
        // Checks again after each piece, since a short one may not cover the overrun.
        if (ExtendFront()) continue;
        if (speed_ > 0) {
            // Posing first refreshes the tangents that Derail turns into body velocities, and the
            // root position it logs.
            PoseBodies();
            Derail();
            return;
        }
        break;
    }
    while (rootS_ + backOffset_ < route_.front().start) {
        if (ExtendBack()) continue;
        // Mirror case: running backwards off the tail end derails, while a standing or
        // forward-moving train stays on.
        if (speed_ < 0) {
            PoseBodies();
            Derail();
            return;
        }
        break;
    }
    Trim();
    PoseBodies();
}

void RailTrain::Derail() {
    if (derailed_) return;
    // EnsurePlaced and PlaceOnLine both turn back on this flag before reaching Place, so neither
    // puts the train back on the rails.
    derailed_ = true;
    placed_ = false;
    Log::Info("RailTrain '" + gameObject()->path() + "' left the rails at " +
              Describe(transform()->position()));
    const float v = speed_;
    speed_ = 0;
    for (Body& b : bodies_) {
        Rigidbody* rb = b.rb;
        if (!rb) continue;
        rb->storedVelocity = b.tangent * v;
        // The spin that matches rolling at this speed: 3 m/s on a 0.5 m wheel gives 6 rad/s about
        // the axle.
        rb->storedAngularVelocity =
            b.radius > 0 ? Vector3::Cross(b.up, b.tangent) * (v / b.radius) : Vector3{};
        // The links are cut before BodyChanged, so the physics world sees a body that no longer
        // belongs to a train.
        rb->train_ = nullptr;
        rb->trainSlot_ = -1;
        b.rb = nullptr; // free bodies now: no longer this train's to track
        detail::PhysicsWorld::BodyChanged(rb);
    }
    route_.clear();
}

// ---- body velocities -----------------------------------------------------------------------

Vector3 RailTrain::VelocityOf(const Rigidbody* rb) const {
    const int i = rb->trainSlot_;
    // The slot is -1 once a body has been released; such a body reads as zero velocity.
    if (i < 0 || static_cast<size_t>(i) >= bodies_.size()) return {};
    return bodies_[static_cast<size_t>(i)].tangent * speed_;
}

Vector3 RailTrain::AngularVelocityOf(const Rigidbody* rb) const {
    const int i = rb->trainSlot_;
    if (i < 0 || static_cast<size_t>(i) >= bodies_.size()) return {};
    const Body& b = bodies_[static_cast<size_t>(i)];
    if (b.radius <= 0) return {};
    return Vector3::Cross(b.up, b.tangent) * (speed_ / b.radius);
}

void RailTrain::SetVelocityOf(const Rigidbody* rb, const Vector3& v) {
    const int i = rb->trainSlot_;
    if (i < 0 || static_cast<size_t>(i) >= bodies_.size()) return;
    // Sets the speed of the whole train, and the part across the track is lost: (3, 0, 4) on
    // tangent (0, 0, 1) gives 4.
    speed_ = Vector3::Dot(v, bodies_[static_cast<size_t>(i)].tangent);
}

void RailTrain::SetAngularVelocityOf(const Rigidbody* rb, const Vector3& w) {
    const int i = rb->trainSlot_;
    if (i < 0 || static_cast<size_t>(i) >= bodies_.size()) return;
    const Body& b = bodies_[static_cast<size_t>(i)];
    if (b.radius <= 0) return;
    // Inverse of AngularVelocityOf: 6 rad/s about the axle at radius 0.5 gives 3 m/s. Rotation
    // about other axes is ignored.
    speed_ = Vector3::Dot(w, Vector3::Cross(b.up, b.tangent)) * b.radius;
}

// ---- lifecycle ---------------------------------------------------------------------------

void RailTrain::OnActiveChanged(bool active) {
    if (active) {
        // The flag keeps the train from entering the graph's list twice, which would step it twice
        // per tick.
        if (!registered_) {
            registered_ = true;
            RailGraph::AddTrain(this);
        }
        // Collection waits for the next EnsurePlaced or PlaceOnLine. Route, speed and placement
        // survive deactivation, so a placed train resumes where it stood.
        bodiesDirty_ = true;
    } else if (registered_) {
        registered_ = false;
        RailGraph::RemoveTrain(this);
    }
}

void RailTrain::OnRemoved() {
    if (registered_) {
        registered_ = false;
        RailGraph::RemoveTrain(this);
    }
    // Bodies may outlive the train, so their back pointers are cleared before the lists go.
    for (Body& b : bodies_)
        if (b.rb && b.rb->train_ == this) {
            b.rb->train_ = nullptr;
            b.rb->trainSlot_ = -1;
            detail::PhysicsWorld::BodyChanged(b.rb);
        }
    bodies_.clear();
    route_.clear();
}

ENGINE_REGISTER_TYPE(RailTrain, engine::Component) {
    // speed can be written; the other properties are registered with a getter alone. distance is
    // narrowed from double to float.
    type.property<float>(
            "speed", [](RailTrain& t) { return t.speed(); },
            [](RailTrain& t, const float& v) { t.setSpeed(v); })
        .property<bool>("onRails", [](RailTrain& t) { return t.onRails(); })
        .property<bool>("derailed", [](RailTrain& t) { return t.derailed(); })
        .property<float>("distance", [](RailTrain& t) { return static_cast<float>(t.distance()); })
        .method("PlaceAt", &RailTrain::PlaceAt)
        .method("Derail", &RailTrain::Derail);
}

} // namespace engine
