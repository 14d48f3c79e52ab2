// The physics world: colliders and free bodies in Bullet, the rail solver's step, and the
// trigger and collision callbacks built from Bullet's contact manifolds.
#include "engine/physics/internal/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RailTrain.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackPiece.h"
#include "engine/physics/internal/RailGraph.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine::detail {

namespace {

// Contacts closer than this count as touching (metres): keeps resting contacts steady.
constexpr float kContactSlop = 0.01f;
// A kinematic collider moving further than this in one step was teleported, not swept.
constexpr float kTeleportDistance = 5.0f;
// A body set loose by a rail body leaves at (1 + this) times the rail body's velocity.
constexpr float kLooseRestitution = 0.5f;

// Engine and Bullet values share component order and axes here, so the four converters copy fields
// without any flip or reordering.
btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 V(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion Q(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

} // namespace

// JoinCollider picks the kind from the mode of the joined body above the collider and, under a
// free body, from the trigger flag. The kind then decides whether the collider gets its own Bullet
// object and which pairs the broadphase filter lets through.
enum class ProxyKind : uint8_t {
    Static,    // no body: never moves by physics
    Kinematic, // on a kinematic body: follows its transform
    Rail,      // on a rail body: follows the rail solver through its transform
    Child,     // part of a free body's compound shape
    Follower,  // a trigger carried by a free body
};

struct BodyProxy;

/// What the broadphase filter and the contact reader know of a Bullet object.
struct FilterInfo {
    int layer = 0;
    // Both ids are compared as addresses and not dereferenced: equal pointers mean the same body
    // or the same train, and null matches nothing.
    const void* bodyId = nullptr;  // the Rigidbody, when any
    const void* trainId = nullptr; // the RailTrain above, when any (kept after a derail)
    ProxyKind kind = ProxyKind::Static;
    bool trigger = false;
    bool track = false; // a solid collider of a track piece
    // On an object in the world exactly one of proxy and body is set: proxy on a collider's own
    // object, body on a free body's compound object. ColliderOf relies on this to get from a
    // Bullet object back to a collider.
    ColliderProxy* proxy = nullptr;
    BodyProxy* body = nullptr; // set on a free body's own object
};

// A snapshot of the values a shape was built from, compared exactly to notice edits made from
// code. KeyOf fills the slots: 0-2 center, 3-5 world scale, 6-8 dimensions, 9 trigger flag, 10-11
// mesh contents, 12-13 surface. Slots a shape does not use stay 0, so they compare equal.
struct ShapeKey {
    float v[14] = {};
    size_t n0 = 0, n1 = 0;
    bool operator==(const ShapeKey& o) const {
        for (int i = 0; i < 14; ++i)
            if (v[i] != o.v[i]) return false;
        return n0 == o.n0 && n1 == o.n1;
    }
};

// The physics side of one joined collider. JoinCollider allocates it and DestroyProxy deletes it;
// the collider's proxy_ pointer is set and cleared with it. The object's user pointer refers to
// info in here, so a proxy must stay at one address while its object is in the world.
struct ColliderProxy {
    Collider* collider = nullptr;
    Rigidbody* rb = nullptr; // joined body this collider belongs to
    ProxyKind kind = ProxyKind::Static;
    // Members are destroyed in reverse order of declaration, so the Bullet object goes before the
    // shape it points to. Keep shape declared above object.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object; // own object (every kind but Child)
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    // Bullet's mesh interface keeps pointers into these two arrays instead of copying them, so
    // they must not be resized while a mesh shape uses them.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    Vector3 scaledCenter;
    FilterInfo info;
    ShapeKey key;
    // Transform version at the last sync. SyncProxies sets it to ~0u to force the collider through
    // its moved path.
    uint32_t version = ~0u;
    bool inWorld = false;
};

// The physics side of one joined Rigidbody, allocated in JoinBody and deleted in LeaveBody.
// Compound and body exist in Dynamic mode only; kinematic and rail bodies leave both null, and
// their colliders carry their own kinematic objects.
struct BodyProxy {
    Rigidbody* rb = nullptr;
    BodyMode mode = BodyMode::Dynamic;
    std::vector<ColliderProxy*> parts;    // every joined collider attached to this body
    // Same order as the child shapes in compound, since ColliderOf uses Bullet's child index to
    // look up this list. Changing it calls for RebuildCompound.
    std::vector<ColliderProxy*> children; // compound child index -> collider
    // Declared above body so that it outlives the body that points to it.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    FilterInfo info;
    // Transform version physics last wrote or read. A different version means something else moved
    // the object, and PreStepBodies teleports the body there.
    uint32_t writtenVersion = ~0u;
    // Last values handed to Bullet. The mass of -1 matches no real mass, since masses are floored
    // at 1e-7, and a negative constraints value means none were applied yet.
    float mass = -1;
    int constraints = -1;
    int layer = -1;
};

namespace {

struct RawContact {
    Collider* a;
    Collider* b;           // a has the lower instance id
    Vector3 point, normal; // normal points towards a
    float separation;
};

// One touching pair in one step, whatever its number of contacts. The ids are copied in, so
// ordering records does not read the colliders, and a always has the lower id, so a pair has a
// single form that can be matched between steps.
struct PairRecord {
    Collider* a;
    Collider* b;
    uint64_t ida, idb;
    bool trigger;
    // The range indexes State::contacts and holds only until GatherContacts replaces that buffer.
    int first, count; // range in the contact buffer
    bool operator<(const PairRecord& o) const { return ida != o.ida ? ida < o.ida : idb < o.idb; }
};

enum class EventType { Enter, Stay, Exit };

struct Event {
    PairRecord pair;
    EventType type;
};

// An exit queued when a collider leaves between deliveries. It holds Refs, not raw pointers,
// because the collider may be destroyed before the next DeliverEvents reads it.
struct PendingExit {
    Ref<Collider> a, b;
    Ref<Transform> ta, tb; // keeps a destroyed collider's transform readable for the callback
    bool trigger;
};

// Reads only row a, bit b. The broadphase may hand over a pair in either order, so the answer is
// consistent only while the matrix is symmetric. Both layers must lie in 0..31, which the callers'
// clamps ensure.
bool LayersCollide(const uint32_t* matrix, int a, int b) {
    return (matrix[a] >> b) & 1u;
}

// Surfaces meet with the mean of their frictions and bounciness, so one bouncy body bounces
// on plain ground.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // For example frictions 0.2 and 0.6 meet at 0.4.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

// Stands in for Bullet's own group and mask test. Bullet asks it when two boxes start to overlap
// and then caches the pair, so a changed layer or matrix reaches existing pairs only after the
// object is taken out and added again.
struct Filter : btOverlapFilterCallback {
    const uint32_t* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<const FilterInfo*>(o0->getUserPointer());
        auto* b = static_cast<const FilterInfo*>(o1->getUserPointer());
        if (!a || !b) return false;
        if (a->kind == ProxyKind::Static && b->kind == ProxyKind::Static) return false;
        // Keeps the colliders of one body apart, including a follower trigger and the free body
        // that carries it.
        if (a->bodyId && a->bodyId == b->bodyId) return false;
        // Cars of one train do not collide with each other, and this still holds after a derail
        // because the id stays.
        if (a->trainId && a->trainId == b->trainId) return false;
        if (!LayersCollide(matrix, a->layer, b->layer)) return false;
        // Rail bodies ride the graph, not the track's colliders.
        if ((a->kind == ProxyKind::Rail && b->track) || (b->kind == ProxyKind::Rail && a->track))
            return false;
        if (!a->trigger && !b->trigger) {
            auto simulated = [](ProxyKind k) {
                return k == ProxyKind::Child || k == ProxyKind::Rail;
            };
            // Two solids need a free or rail body on at least one side. A kinematic solid against
            // a static one makes no pair, while a kinematic solid against a static trigger does,
            // because this block is skipped for triggers.
            if (!simulated(a->kind) && !simulated(b->kind)) return false;
        }
        return true;
    }
};

struct State {
    // The world holds raw pointers to the four objects above it. Declared in this order, they are
    // destroyed after the world; Reset follows the same order by hand.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    Filter filter;

    std::vector<ColliderProxy*> proxies; // joined colliders with their own Bullet object
    struct Pending {
        Collider* collider;
        ShapeKey key;
    };
    // Raw pointers: LeaveCollider must drop a collider's entry before the collider goes away, or
    // RetryPending would read a dead object.
    std::vector<Pending> pending;   // active colliders whose shape cannot be built (yet)
    std::vector<BodyProxy*> bodies; // joined rigid bodies
    std::vector<RawContact> raw;
    std::vector<ContactPoint> scratchContacts;
    std::vector<RawContact> contacts; // this step's contacts, grouped by pair
    // Both are sorted by id pair, which the merge in DeliverEvents needs. Between steps previous
    // holds the last delivered pairs, and its ranges index contacts.
    std::vector<PairRecord> current, previous;
    std::vector<Event> events;
    std::vector<PendingExit> pendingExits, exitsNow;
    // One shared object, refilled for each side of a collision, so a callback must copy what it
    // wants to keep.
    Collision collision;

    // Bit b of row a says whether layers a and b meet. Filter reads this array through a pointer,
    // so edits apply to new pairs at once and to existing ones after RefilterAll.
    uint32_t matrix[32];
    Vector3 gravity{0, -9.81f, 0};
    bool hitTriggers = true;
    bool matrixDirty = false;
    size_t shapeCursor = 0;
    bool stepping = false;

    State() { ResetMatrix(); }
    void ResetMatrix() {
        for (auto& m : matrix)
            m = ~0u;
    }

    // Builds the Bullet world on the first joined collider or body, and again after Reset. Until
    // then world is null, and callers must test for that.
    void EnsureWorld() {
        if (world) return;
        // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (about
        // 4 MB written at start). A level keeps a few hundred pairs overlapping at once; past
        // the pool Bullet allocates further ones from the heap, so nothing is lost.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        config = std::make_unique<btDefaultCollisionConfiguration>(info);
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        // Moving proxies get boxes stretched along their motion: fewer tree updates for trains.
        broadphase->m_prediction = 2;
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                          solver.get(), config.get());
        world->setGravity(Bt(gravity));
        // These two are global variables in Bullet, so the mean rule applies to all Bullet worlds
        // in the process.
        gCalculateCombinedFrictionCallback = &MeanFriction;
        gCalculateCombinedRestitutionCallback = &MeanRestitution;
        // Bullet then refreshes the boxes of active objects only. Static objects are kept asleep,
        // so code that moves one must call updateSingleAabb itself.
        world->setForceUpdateAllAabbs(false);
        filter.matrix = matrix;
        world->getPairCache()->setOverlapFilterCallback(&filter);
        proxies.reserve(1024);
        bodies.reserve(256);
        raw.reserve(1024);
        contacts.reserve(1024);
        current.reserve(256);
        previous.reserve(256);
        events.reserve(256);
        pendingExits.reserve(64);
        exitsNow.reserve(64);
        collision.contacts.reserve(64);
    }
};

// Built on first call, so it is ready even when a global constructor elsewhere reaches physics
// before this unit's own globals exist.
State& S() {
    static State s;
    return s;
}

// ---- helpers -----------------------------------------------------------------------------

/// The nearest joined body on the collider's object or above it.
Rigidbody* JoinedBodyOf(const Collider* c) {
    // Bodies without a proxy are passed over. That is why JoinBody sets proxy_ before it collects
    // colliders, and LeaveBody clears it before they rejoin: they then attach to the next joined
    // body up, or become static.
    for (GameObject* g = c->gameObject(); g; g = g->parentObject())
        for (auto& comp : g->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->proxy_ && rb->alive()) return rb;
    return nullptr;
}

bool IsTrackCollider(const Collider* c) {
    if (c->isTrigger) return false;
    for (GameObject* g = c->gameObject(); g; g = g->parentObject())
        if (g->GetComponent<TrackPiece>()) return true;
    return false;
}

RailTrain* TrainAbove(const GameObject* g) {
    return g ? g->GetComponentInParent<RailTrain>() : nullptr;
}

BodyMode DesiredMode(const Rigidbody* rb) {
    // Kinematic wins over the train, so a body on a train that is switched to kinematic leaves
    // Rail mode at the next PollBodies.
    if (rb->isKinematic) return BodyMode::Kinematic;
    if (rb->train_) return BodyMode::Rail;
    return BodyMode::Dynamic;
}

// Collects the values that make a new shape necessary. A deep key also hashes mesh contents and
// must be compared only with another deep key: pending entries are deep, keys stored in a proxy
// are not. A mesh already in use is therefore compared by its vertex and index counts, not by its
// points.
ShapeKey KeyOf(const Collider* c, const Vector3& scale, bool deep = false) {
    ShapeKey k;
    k.v[0] = c->center.x, k.v[1] = c->center.y, k.v[2] = c->center.z;
    k.v[3] = scale.x, k.v[4] = scale.y, k.v[5] = scale.z;
    switch (c->shapeType()) {
    case ColliderShape::Box: {
        auto* b = static_cast<const BoxCollider*>(c);
        k.v[6] = b->size.x, k.v[7] = b->size.y, k.v[8] = b->size.z;
        break;
    }
    case ColliderShape::Sphere:
        k.v[6] = static_cast<const SphereCollider*>(c)->radius;
        break;
    case ColliderShape::Capsule: {
        auto* cap = static_cast<const CapsuleCollider*>(c);
        k.v[6] = cap->radius, k.v[7] = cap->height, k.v[8] = static_cast<float>(cap->direction);
        break;
    }
    case ColliderShape::Mesh: {
        auto* m = static_cast<const MeshCollider*>(c);
        k.n0 = m->vertices.size(), k.n1 = m->triangles.size();
        k.v[6] = m->convex ? 1.0f : 0.0f;
        if (deep) {
            // Contents too (only for colliders waiting for a usable mesh; meshes can be big).
            float h = 0, g = 0;
            // The factor i + 1 makes order count: points (1,0,0), (0,1,0) give 3*1 + 5*2 = 13, and
            // swapped they give 5*1 + 3*2 = 11.
            for (size_t i = 0; i < m->vertices.size(); ++i)
                h += (m->vertices[i].x * 3 + m->vertices[i].y * 5 + m->vertices[i].z * 7) * (i + 1);
            for (size_t i = 0; i < m->triangles.size(); ++i)
                g += m->triangles[i] * (i + 1.0f);
            k.v[10] = h, k.v[11] = g;
        }
        break;
    }
    }
    k.v[9] = c->isTrigger ? 1.0f : 0.0f;
    k.v[12] = c->friction, k.v[13] = c->bounciness;
    return k;
}

/// Builds the proxy's shape for the collider's current parameters; false (with a logged
/// error naming the object) for a shape that cannot be built.
bool BuildShape(ColliderProxy& p, bool mustBeConvex) {
    Collider* c = p.collider;
    // Bullet poses hold rotation and translation only, so the world scale is baked into the shape.
    // That is also why scale is part of the key.
    const Vector3 scale = c->transform()->lossyScale();
    p.key = KeyOf(c, scale);
    p.scaledCenter = Vector3::Scale(c->center, scale);
    // The triangle shape points to the mesh interface, so it is released first. The old shape is
    // gone even if building fails below; a proxy already in the world must be taken out before
    // this call.
    p.shape.reset();
    p.mesh.reset();
    if (auto* b = dynamic_cast<BoxCollider*>(c)) {
        Vector3 h = Vector3::Scale(b->size, scale) * 0.5f;
        // Negative scale mirrors and zero would give a flat box, so the half extents are made
        // positive and at least 1 mm. Size (2, 0, 4) at scale 1 becomes (1, 0.001, 2).
        h = {std::max(std::fabs(h.x), 1e-3f), std::max(std::fabs(h.y), 1e-3f),
             std::max(std::fabs(h.z), 1e-3f)};
        auto box = std::make_unique<btBoxShape>(Bt(h));
        // A box's margin lies inside its extents, so it must shrink with the thinnest side: half
        // extent 0.5 keeps 0.04, half extent 0.01 gets 0.002.
        box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
        p.shape = std::move(box);
    } else if (auto* s = dynamic_cast<SphereCollider*>(c)) {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, -3, 2)
        // gives 1.5.
        float m = std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
        p.shape = std::make_unique<btSphereShape>(std::max(1e-3f, std::fabs(s->radius) * m));
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
        int d = std::clamp(cap->direction, 0, 2);
        float axis = std::fabs(scale[d]);
        float side = d == 0   ? MaxAbs(scale.y, scale.z)
                     : d == 1 ? MaxAbs(scale.x, scale.z)
                              : MaxAbs(scale.x, scale.y);
        float r = std::max(1e-3f, std::fabs(cap->radius) * side);
        // The collider's height includes both caps, while Bullet wants just the cylinder between
        // them. Radius 0.5 and height 2 give 1; height 0.5 would give -0.5 and is held at 0, which
        // leaves a sphere.
        float cyl = std::max(0.0f, std::fabs(cap->height) * axis - 2.0f * r);
        if (d == 0)
            p.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (d == 1)
            p.shape = std::make_unique<btCapsuleShape>(r, cyl);
        else
            p.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
    } else if (auto* m = dynamic_cast<MeshCollider*>(c)) {
        const size_t nv = m->vertices.size();
        if (nv == 0 && m->triangles.empty()) return false; // no mesh yet: waits quietly
        if (nv < 3) {
            Log::Error("MeshCollider on '" + c->gameObject()->path() +
                       "': 'vertices' needs at least three points; the collider is left out");
            return false;
        }
        // The hull path ignores the triangle list, so a convex mesh needs points only.
        if (m->convex || mustBeConvex) {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false skips the bounds update per point; recalcLocalAabb below does it once
            // for the whole hull.
            for (const Vector3& v : m->vertices)
                hull->addPoint(Bt(Vector3::Scale(v, scale)), false);
            hull->setMargin(0.01f); // the margin grows a hull outwards: keep it small
            hull->recalcLocalAabb();
            p.shape = std::move(hull);
        } else {
            const size_t nt = m->triangles.size() / 3;
            if (nt == 0 || m->triangles.size() % 3 != 0) {
                Log::Error("MeshCollider on '" + c->gameObject()->path() +
                           "': 'triangles' must hold three vertex indices per triangle; the "
                           "collider is left out");
                return false;
            }
            // Bullet reads vertices through these indices, so one outside the list would read past
            // the end of meshVertices.
            for (int i : m->triangles)
                if (i < 0 || static_cast<size_t>(i) >= nv) {
                    Log::Error("MeshCollider on '" + c->gameObject()->path() +
                               "': triangle index " + std::to_string(i) + " is outside the " +
                               std::to_string(nv) + " vertices; the collider is left out");
                    return false;
                }
            p.meshVertices.resize(nv * 3);
            for (size_t i = 0; i < nv; ++i) {
                Vector3 v = Vector3::Scale(m->vertices[i], scale);
                p.meshVertices[i * 3] = v.x, p.meshVertices[i * 3 + 1] = v.y,
                                   p.meshVertices[i * 3 + 2] = v.z;
            }
            // Copied into the proxy because Bullet keeps the pointer and the collider's own list
            // may change from code at any time.
            p.meshIndices = m->triangles;
            p.mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(nt), p.meshIndices.data(), 3 * sizeof(int), static_cast<int>(nv),
                p.meshVertices.data(), 3 * sizeof(btScalar));
            p.shape = std::make_unique<btBvhTriangleMeshShape>(p.mesh.get(), true);
        }
    } else {
        return false;
    }
    return true;
}

// The center is rotated with the object: position (10, 0, 0), a half turn about Y and scaled
// center (1, 0, 0) put the shape at (9, 0, 0).
btTransform PoseOf(const ColliderProxy& p) {
    Transform* t = p.collider->transform();
    const Quaternion r = t->rotation();
    return btTransform(Bt(r), Bt(t->position() + r * p.scaledCenter));
}

void AddObject(ColliderProxy& p) {
    State& s = S();
    btCollisionObject* o = p.object.get();
    if (auto* rb = btRigidBody::upcast(o)) {
        s.world->addRigidBody(rb);
        // Bullet works out a kinematic body's velocity only while it is awake, so these must not
        // fall asleep.
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        s.world->addCollisionObject(o);
        // Static objects sleep from the start: pairs of two sleeping sides are not tested, and
        // their boxes are not refreshed each step.
        o->forceActivationState(ISLAND_SLEEPING);
    }
    p.inWorld = true;
}

void RemoveObject(ColliderProxy& p) {
    // The flag makes a second removal harmless, so callers need not know whether the object is in
    // the world.
    if (!p.inWorld) return;
    State& s = S();
    if (auto* rb = btRigidBody::upcast(p.object.get()))
        s.world->removeRigidBody(rb);
    else
        s.world->removeCollisionObject(p.object.get());
    p.inWorld = false;
}

// Forgets the collider's pairs so the next merge raises no second exit for them. Erasing in place
// keeps the list sorted, and the remaining ranges stay valid because the contact buffer is
// untouched.
void RemovePairsOf(Collider* c, bool queueExits) {
    State& s = S();
    auto& v = s.previous;
    for (size_t i = 0; i < v.size();) {
        if (v[i].a == c || v[i].b == c) {
            if (queueExits)
                s.pendingExits.push_back({Ref<Collider>(v[i].a), Ref<Collider>(v[i].b),
                                          Ref<Transform>(v[i].a->transform()),
                                          Ref<Transform>(v[i].b->transform()), v[i].trigger});
            v.erase(v.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void RebuildCompound(BodyProxy& bp);

// With keepPairs the old pairs stay in the list, so a collider that rejoins at once and still
// touches gets Stay instead of Exit and Enter. Pass false when it really leaves, and its exits are
// queued for the next delivery.
void DestroyProxy(ColliderProxy* p, bool keepPairs) {
    State& s = S();
    Collider* c = p->collider;
    if (p->object) RemoveObject(*p);
    std::erase(s.proxies, p);
    if (p->rb && p->rb->proxy_) {
        BodyProxy& bp = *p->rb->proxy_;
        std::erase(bp.parts, p);
        // The compound still points to this proxy's shape, so it has to be rebuilt without the
        // child before the proxy is deleted at the end.
        if (p->kind == ProxyKind::Child) {
            std::erase(bp.children, p);
            RebuildCompound(bp);
        }
    }
    if (!keepPairs) RemovePairsOf(c, true);
    c->proxy_ = nullptr;
    delete p;
}

void JoinCollider(Collider* c) {
    // A collider that already has a proxy is left alone, so repeated calls do nothing. To apply
    // changes, call LeaveCollider first.
    if (c->proxy_ || !c->isActive() || !c->alive()) return;
    State& s = S();
    s.EnsureWorld();
    auto* p = new ColliderProxy();
    p->collider = c;
    p->rb = JoinedBodyOf(c);
    BodyProxy* bp = p->rb ? p->rb->proxy_ : nullptr;
    if (!bp)
        p->kind = ProxyKind::Static;
    else if (bp->mode == BodyMode::Rail)
        p->kind = ProxyKind::Rail;
    else if (bp->mode == BodyMode::Kinematic)
        p->kind = ProxyKind::Kinematic;
    else
        p->kind = c->isTrigger ? ProxyKind::Follower : ProxyKind::Child;
    // Colliders inside a compound need a convex shape, since Bullet's triangle mesh shape is meant
    // for objects that are not simulated.
    const bool convexOnly = p->kind == ProxyKind::Child;
    if (convexOnly)
        if (auto* m = dynamic_cast<MeshCollider*>(c); m && !m->convex)
            Log::Warning("MeshCollider on '" + c->gameObject()->path() +
                         "' moves with a free body: using the convex hull of its vertices");
    // On failure the proxy is deleted before anything points to it, and the collider waits in
    // pending with a deep key.
    if (!BuildShape(*p, convexOnly)) {
        // Tried again once its shape values change.
        if (std::none_of(s.pending.begin(), s.pending.end(),
                         [&](const State::Pending& q) { return q.collider == c; }))
            s.pending.push_back({c, KeyOf(c, c->transform()->lossyScale(), true)});
        delete p;
        return;
    }
    c->proxy_ = p;
    // A compound has a single broadphase entry, so its parts collide on the layer of the body's
    // object. Other kinds use the layer of their own object.
    GameObject* layerObject = (p->kind == ProxyKind::Child) ? p->rb->gameObject() : c->gameObject();
    p->info.layer = std::clamp(layerObject->layer, 0, 31);
    p->info.bodyId = p->rb;
    p->info.trainId = TrainAbove(c->gameObject());
    p->info.kind = p->kind;
    p->info.trigger = c->isTrigger;
    p->info.track = IsTrackCollider(c);
    p->info.proxy = p;
    p->version = c->transform()->version();
    // A child has no object of its own: the rebuilt compound takes in its shape, and it does not
    // enter s.proxies. PollBodies watches its key instead.
    if (p->kind == ProxyKind::Child) {
        bp->parts.push_back(p);
        bp->children.push_back(p);
        RebuildCompound(*bp);
        return;
    }
    int flags = 0;
    if (p->kind == ProxyKind::Static) {
        p->object = std::make_unique<btCollisionObject>();
        flags = btCollisionObject::CF_STATIC_OBJECT;
    } else {
        // Mass 0 and the kinematic flag keep forces from moving it. It is a btRigidBody rather
        // than a plain object so that Bullet can derive a velocity from its motion.
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, p->shape.get());
        p->object = std::make_unique<btRigidBody>(ci);
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p->object->setCollisionShape(p->shape.get());
    p->object->setCollisionFlags(flags);
    p->object->setFriction(std::max(0.0f, c->friction));
    p->object->setRestitution(std::clamp(c->bounciness, 0.0f, 1.0f));
    // Info must be complete and attached before AddObject, because adding the object already runs
    // the filter on it.
    p->object->setUserPointer(&p->info);
    const btTransform pose = PoseOf(*p);
    p->object->setWorldTransform(pose);
    // Setting both poses gives a kinematic body zero velocity on its first step, instead of a jump
    // from the origin.
    p->object->setInterpolationWorldTransform(pose);
    AddObject(*p);
    s.proxies.push_back(p);
    if (bp) bp->parts.push_back(p);
}

void LeaveCollider(Collider* c, bool keepPairs) {
    auto& pend = S().pending;
    // A collider is either pending or has a proxy, and leaving must clear whichever applies.
    if (!pend.empty())
        std::erase_if(pend, [&](const State::Pending& q) { return q.collider == c; });
    if (c->proxy_) DestroyProxy(c->proxy_, keepPairs);
}

// Retries colliders whose deep key changed since the last failure. One that fails again is
// appended with its new key, so this loop reaches it once more, finds the key equal and moves on.
void RetryPending() {
    State& s = S();
    for (size_t i = 0; i < s.pending.size(); ++i) {
        Collider* c = s.pending[i].collider;
        const ShapeKey key = KeyOf(c, c->transform()->lossyScale(), true);
        if (key == s.pending[i].key) continue;
        s.pending.erase(s.pending.begin() + static_cast<long>(i));
        --i;
        JoinCollider(c); // back on the list if it still cannot be built
    }
}

/// Every active collider on the body's object and below that belongs to it.
template <class F> void ForAttachedColliders(Rigidbody* rb, F&& fn) {
    // Gathered first and handled afterwards, so fn runs when the walk over the hierarchy has
    // ended.
    std::vector<Collider*> found;
    rb->gameObject()->VisitSubtree(false, [&](GameObject* g) {
        for (auto& comp : g->components())
            if (auto* c = dynamic_cast<Collider*>(comp.get())) found.push_back(c);
        return true;
    });
    for (Collider* c : found)
        if (c->isActive() && JoinedBodyOf(c) == rb) fn(c);
}

void LooseKick(BodyProxy& bp);

// Passes mass and constraints on to Bullet when they changed. RebuildCompound forces it, since a
// new body has neither.
void ApplyBodyParams(BodyProxy& bp, bool force) {
    Rigidbody* rb = bp.rb;
    btRigidBody* b = bp.body.get();
    if (!b) return;
    const float m = std::max(rb->mass, 1e-7f);
    if (force || m != bp.mass) {
        btVector3 inertia(0, 0, 0);
        // Without children the compound has no volume to compute from, so the inertia is that of a
        // solid sphere of radius 1: mass 5 gives 2 about each axis.
        if (bp.children.empty())
            inertia = btVector3(m, m, m) * 0.4f;
        else
            bp.compound->calculateLocalInertia(m, inertia);
        // setMassProps changes the local inertia only; the next call brings the world-space tensor
        // up to date.
        b->setMassProps(m, inertia);
        b->updateInertiaTensor();
        bp.mass = m;
    }
    if (force || rb->constraints != bp.constraints) {
        const int k = rb->constraints;
        // A pinned body released while a train pushes into it is thrown like a new one.
        const int pinned = RigidbodyConstraints::FreezePosition;
        // Released means that all three position axes were frozen before and at least one is free
        // now. Forced calls do not count, so a rebuild does not kick the body.
        const bool released = !force && bp.constraints >= 0 &&
                              (bp.constraints & pinned) == pinned && (k & pinned) != pinned;
        b->setLinearFactor(btVector3((k & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                     (k & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                     (k & RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
        b->setAngularFactor(btVector3((k & RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                      (k & RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                      (k & RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
        bp.constraints = k;
        if (released) LooseKick(bp);
    }
}

// Replaces the free body and its compound after any change in its children, because mass, inertia
// and surface all depend on them. Velocities are carried over, and the new body starts at the
// transform's current pose.
void RebuildCompound(BodyProxy& bp) {
    State& s = S();
    if (bp.mode != BodyMode::Dynamic) return;
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    const bool had = bp.body != nullptr;
    if (had) {
        lin = bp.body->getLinearVelocity();
        ang = bp.body->getAngularVelocity();
        s.world->removeRigidBody(bp.body.get());
    } else {
        // The first body starts with the velocity set while there was none, or saved by LeaveBody
        // when it last left.
        lin = Bt(bp.rb->storedVelocity);
        ang = Bt(bp.rb->storedAngularVelocity);
    }
    // The old body points to the old compound, so it goes first.
    bp.body.reset();
    bp.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(bp.children.size()));
    Transform* bt = bp.rb->transform();
    const Quaternion inv = Quaternion::Inverse(bt->rotation());
    const Vector3 origin = bt->position();
    for (ColliderProxy* p : bp.children) {
        Transform* ct = p->collider->transform();
        const Quaternion r = ct->rotation();
        const Vector3 worldCenter = ct->position() + r * p->scaledCenter;
        // The child's pose in the body's frame: body at (5, 0, 0) without rotation and shape
        // center at (6, 0, 0) give a local offset of (1, 0, 0).
        btTransform local(Bt(inv * r), Bt(inv * (worldCenter - origin)));
        bp.compound->addChildShape(local, p->shape.get());
    }
    const float m = std::max(bp.rb->mass, 1e-7f);
    btVector3 inertia(m * 0.4f, m * 0.4f, m * 0.4f);
    if (!bp.children.empty()) bp.compound->calculateLocalInertia(m, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(m, nullptr, bp.compound.get(), inertia);
    // A compound has one surface: its colliders' mean friction and bounciness.
    float friction = 0.6f, bounce = 0.0f;
    if (!bp.children.empty()) {
        // For example colliders with frictions 0.2 and 0.6 give the whole body 0.4. Out of range
        // values are limited before they enter the mean.
        friction = bounce = 0;
        for (ColliderProxy* p : bp.children) {
            friction += std::max(0.0f, p->collider->friction);
            bounce += std::clamp(p->collider->bounciness, 0.0f, 1.0f);
        }
        friction /= static_cast<float>(bp.children.size());
        bounce /= static_cast<float>(bp.children.size());
    }
    ci.m_friction = friction;
    ci.m_restitution = bounce;
    ci.m_rollingFriction = 0.01f;
    ci.m_linearSleepingThreshold = 0.05f;
    ci.m_angularSleepingThreshold = 0.05f;
    ci.m_startWorldTransform = btTransform(Bt(bt->rotation()), Bt(origin));
    bp.body = std::make_unique<btRigidBody>(ci);
    // Without this flag, adding the body or setting the world's gravity would overwrite the
    // gravity PreStepBodies sets per body from useGravity.
    bp.body->setFlags(bp.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // A body without solid colliders still falls and takes forces, but must not push anything.
    if (bp.children.empty())
        bp.body->setCollisionFlags(bp.body->getCollisionFlags() |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    bp.info.layer = std::clamp(bp.rb->gameObject()->layer, 0, 31);
    bp.layer = bp.info.layer;
    bp.info.bodyId = bp.rb;
    bp.info.trainId = TrainAbove(bp.rb->gameObject());
    bp.info.kind = ProxyKind::Child;
    bp.info.body = &bp;
    bp.body->setUserPointer(&bp.info);
    s.world->addRigidBody(bp.body.get());
    bp.body->setLinearVelocity(lin);
    bp.body->setAngularVelocity(ang);
    bp.body->activate(true);
    ApplyBodyParams(bp, true);
    // Recorded after the body took its pose from this transform, so the next PreStepBodies does
    // not treat it as a teleport.
    bp.writtenVersion = bt->version();
}

void JoinBody(Rigidbody* rb) {
    if (rb->proxy_ || !rb->alive() || !rb->gameObject()->activeInHierarchy()) return;
    State& s = S();
    s.EnsureWorld();
    // A body that joins below a running train is taken on by it. This comes before DesiredMode,
    // which reads train_.
    if (!rb->train_) {
        RailTrain* t = TrainAbove(rb->gameObject());
        if (t && t->alive() && !t->derailed() && t->gameObject()->activeInHierarchy() &&
            !rb->isKinematic) {
            rb->train_ = t;
            t->MarkBodiesChanged();
        }
    }
    auto* bp = new BodyProxy();
    bp->rb = rb;
    bp->mode = DesiredMode(rb);
    rb->proxy_ = bp;
    s.bodies.push_back(bp);
    // Builds an empty body first; every solid collider that joins below then rebuilds it with
    // itself included.
    if (bp->mode == BodyMode::Dynamic) RebuildCompound(*bp);
    // Colliders that belonged to a body above (or were static) now belong to this one.
    ForAttachedColliders(rb, [&](Collider* c) {
        if (c->proxy_ && c->proxy_->rb == rb) return;
        LeaveCollider(c, true);
        JoinCollider(c);
    });
    // Last, because the kick looks for the body's parts in the pairs, and those parts were only
    // just attached. The pairs are still there because the colliders were moved with keepPairs.
    if (bp->mode == BodyMode::Dynamic) LooseKick(*bp);
}

// Takes the body out and lets its still active colliders join again, now under a body further up
// or as static ones. With keepPairs true those colliders keep their contacts; inactive ones get
// exits either way.
void LeaveBody(Rigidbody* rb, bool keepPairs) {
    BodyProxy* bp = rb->proxy_;
    if (!bp) return;
    State& s = S();
    // Saved so that a later RebuildCompound or Velocity call can pick up where the body left off.
    if (bp->body) {
        rb->storedVelocity = V(bp->body->getLinearVelocity());
        rb->storedAngularVelocity = V(bp->body->getAngularVelocity());
    }
    // Out of the world before its parts' shapes go.
    if (bp->body) s.world->removeRigidBody(bp->body.get());
    // A copy, since DestroyProxy erases from bp->parts while this loop runs.
    std::vector<ColliderProxy*> parts = bp->parts;
    std::vector<Collider*> rejoin;
    bp->children.clear(); // no compound rebuilds while the parts leave
    for (ColliderProxy* p : parts) {
        Collider* c = p->collider;
        const bool stays = c->isActive();
        // Any kind but Child makes DestroyProxy skip the compound, which would otherwise be
        // rebuilt once per part.
        p->kind = ProxyKind::Static; // its compound is going away
        DestroyProxy(p, keepPairs && stays);
        if (stays) rejoin.push_back(c);
    }
    std::erase(s.bodies, bp);
    // Cleared before the rejoin, or the colliders would find this body again.
    rb->proxy_ = nullptr;
    delete bp;
    for (Collider* c : rejoin)
        JoinCollider(c);
}

/// A body set loose while it touches a moving rail body is thrown by the rail body's motion.
void LooseKick(BodyProxy& bp) {
    State& s = S();
    if (!bp.body) return;
    // The pairs are those of the last delivered step. The first one with a rail collider moving at
    // 0.1 m/s or more decides the kick; the rest are ignored, so a body touching two cars is
    // thrown once.
    for (const PairRecord& pr : s.previous) {
        Collider* mine = nullptr;
        Collider* other = nullptr;
        bool mineIsA = false;
        for (ColliderProxy* p : bp.parts) {
            if (pr.a == p->collider)
                mine = pr.a, other = pr.b, mineIsA = true;
            else if (pr.b == p->collider)
                mine = pr.b, other = pr.a;
        }
        if (!mine || !other || !other->proxy_ || other->proxy_->kind != ProxyKind::Rail) continue;
        const Vector3 v = other->proxy_->rb->velocity();
        const float speed = v.magnitude();
        if (speed < 0.1f) continue;
        Vector3 at = bp.rb->transform()->position();
        // Applied at a contact point the impulse also spins the body. Without contacts it acts at
        // the body's position and adds no spin.
        if (pr.count > 0) at = s.contacts[static_cast<size_t>(pr.first)].point;
        (void)mineIsA;
        const float m = std::max(bp.rb->mass, 1e-7f);
        // Mass cancels out, so light and heavy bodies leave alike. A rail body at 10 m/s along X
        // and mass 2 give an impulse of (30, 6, 0), which adds 15 m/s forward and 3 m/s upward.
        const Vector3 j = v * (m * (1.0f + kLooseRestitution)) + Vector3::up() * (m * 0.3f * speed);
        bp.body->applyImpulse(Bt(j), Bt(at - bp.rb->transform()->position()));
        bp.body->activate(true);
        return;
    }
}

// Taking objects out drops their cached pairs, and adding them back asks the filter afresh with
// the current matrix.
void RefilterAll() {
    State& s = S();
    for (ColliderProxy* p : s.proxies) {
        RemoveObject(*p);
        AddObject(*p);
    }
    for (BodyProxy* bp : s.bodies)
        if (bp->body) {
            s.world->removeRigidBody(bp->body.get());
            s.world->addRigidBody(bp->body.get());
        }
}

// ---- per-step stages ---------------------------------------------------------------------

void PollBodies() {
    State& s = S();
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        BodyProxy* bp = s.bodies[i];
        Rigidbody* rb = bp->rb;
        if (DesiredMode(rb) != bp->mode) {
            // Re-join with the new mode; contacts carry on. The list shifted: look at i again.
            LeaveBody(rb, true);
            JoinBody(rb);
            --i;
            continue;
        }
        if (bp->mode != BodyMode::Dynamic || !bp->body) continue;
        // A part whose shape values changed is built again (with the compound).
        for (size_t k = 0; k < bp->children.size(); ++k) {
            Collider* c = bp->children[k]->collider;
            // The key holds the trigger flag too, so a child turned into a trigger rejoins here as
            // a Follower.
            if (KeyOf(c, c->transform()->lossyScale()) == bp->children[k]->key) continue;
            LeaveCollider(c, true);
            JoinCollider(c);
            break; // the list changed; the rest waits for the next step
        }
        ApplyBodyParams(*bp, false);
        const int layer = std::clamp(rb->gameObject()->layer, 0, 31);
        if (layer != bp->layer) {
            bp->layer = bp->info.layer = layer;
            // The filter reads the layer only when a pair forms, so the body has to be added
            // again.
            s.world->removeRigidBody(bp->body.get());
            s.world->addRigidBody(bp->body.get());
        }
    }
}

void PreStepBodies(float dt) {
    State& s = S();
    for (BodyProxy* bp : s.bodies) {
        Rigidbody* rb = bp->rb;
        btRigidBody* b = bp->body.get();
        if (bp->mode != BodyMode::Dynamic || !b) {
            // Forces do not move a kinematic body. Dropping them here keeps them from piling up
            // and all acting once the body turns dynamic.
            if (bp->mode == BodyMode::Kinematic) rb->ClearPending();
            continue;
        }
        Transform* t = rb->transform();
        if (t->version() != bp->writtenVersion) {
            // Moved by a script: teleport, keep the velocity.
            btTransform pose(Bt(t->rotation()), Bt(t->position()));
            b->setWorldTransform(pose);
            b->setInterpolationWorldTransform(pose);
            s.world->updateSingleAabb(b);
            b->activate(true);
            bp->writtenVersion = t->version();
        }
        const float m = std::max(rb->mass, 1e-7f);
        bool pushed = false;
        // The slots differ in how they scale. For linear pushes, 0 is a force, 1 is divided by
        // mass, 2 changes velocity directly and 3 is multiplied by mass and applied as a force.
        // With mass 2, a value of 6 in slot 1 adds 3 m/s.
        for (int k = 0; k < 4; ++k)
            if (rb->pendingForce[k].sqrMagnitude() > 0 || rb->pendingTorque[k].sqrMagnitude() > 0)
                pushed = true;
        if (pushed) {
            const btVector3 lf = b->getLinearFactor();
            btVector3 v = b->getLinearVelocity();
            // setLinearVelocity ignores the linear factor, so frozen axes are masked by hand here;
            // applyCentralForce applies the factor itself.
            v += (Bt(rb->pendingForce[1]) / m + Bt(rb->pendingForce[2])) * lf;
            b->setLinearVelocity(v);
            b->applyCentralForce(Bt(rb->pendingForce[0] + rb->pendingForce[3] * m));
            b->applyTorqueImpulse(Bt(rb->pendingTorque[1]));
            btVector3 w = b->getAngularVelocity();
            // Slot 2 is added as it stands and slot 3 is an acceleration over this step: 10 at dt
            // 0.02 adds 0.2 rad/s.
            w += Bt(rb->pendingTorque[2] + rb->pendingTorque[3] * dt) * b->getAngularFactor();
            b->setAngularVelocity(w);
            b->applyTorque(Bt(rb->pendingTorque[0]));
            b->activate(true);
            rb->ClearPending();
        }
        // Held at zero so strong drag stops a body instead of reversing it. Drag 2 at dt 0.02
        // keeps 0.96 of the speed; drag 60 would give -0.2 and becomes 0.
        const float lin = std::max(0.0f, 1.0f - rb->drag * dt);
        const float ang = std::max(0.0f, 1.0f - rb->angularDrag * dt);
        b->setLinearVelocity(b->getLinearVelocity() * lin);
        btVector3 w = b->getAngularVelocity() * ang;
        const float wm = w.length();
        // A negative limit means no limit. Otherwise only the length is cut: 10 rad/s with a limit
        // of 7 is scaled by 0.7, and the axis stays.
        if (rb->maxAngularVelocity >= 0 && wm > rb->maxAngularVelocity)
            w *= rb->maxAngularVelocity / wm;
        b->setAngularVelocity(w);
        // Set again each step, so changes to useGravity or the world's gravity take effect at the
        // next one.
        b->setGravity(rb->useGravity ? Bt(s.gravity) : btVector3(0, 0, 0));
    }
}

// Brings Bullet objects owned by colliders in line with transforms, layers, trigger flags and
// shape values. Entries are rebuilt or removed during the loop, hence the --i; at index 0 the
// unsigned value wraps and the loop's ++i brings it back to 0.
void SyncProxies() {
    State& s = S();
    // Unmoved static colliders: their shape values are compared a window at a time.
    constexpr size_t kShapeChecksPerStep = 32;
    const size_t windowStart =
        s.proxies.empty() ? 0 : (s.shapeCursor += kShapeChecksPerStep) % s.proxies.size();
    if (!s.pending.empty()) RetryPending();
    if (s.matrixDirty) {
        s.matrixDirty = false;
        RefilterAll();
    }
    for (size_t i = 0; i < s.proxies.size(); ++i) {
        ColliderProxy* p = s.proxies[i];
        Collider* c = p->collider;
        Transform* t = c->transform();
        const int layer = std::clamp(c->gameObject()->layer, 0, 31);
        const bool layerChanged = layer != p->info.layer;
        const bool trig = c->isTrigger != p->info.trigger;
        if (trig) {
            // The kind of proxy depends on the trigger flag: build it again.
            LeaveCollider(c, true);
            JoinCollider(c);
            --i;
            continue;
        }
        const bool moved = t->version() != p->version;
        if (moved || layerChanged) {
            if (moved && !(KeyOf(c, t->lossyScale()) == p->key)) {
                // Out of the world first, because BuildShape frees the shape the object still
                // points to.
                RemoveObject(*p);
                // No forced hull is needed: proxies in this list are never of kind Child.
                if (!BuildShape(*p, false)) {
                    LeaveCollider(c, false);
                    --i;
                    continue;
                }
                p->object->setCollisionShape(p->shape.get());
                AddObject(*p);
            }
            const btTransform pose = PoseOf(*p);
            btCollisionObject* o = p->object.get();
            const bool teleport = (pose.getOrigin() - o->getWorldTransform().getOrigin()).length() >
                                  kTeleportDistance;
            // For a kinematic body just the world pose moves, and Bullet takes the distance from
            // the interpolation pose as its velocity: 0.1 m at dt 0.02 gives 5 m/s. A teleport
            // sets both poses, so the jump carries no speed.
            o->setWorldTransform(pose);
            if (teleport || p->kind == ProxyKind::Static) o->setInterpolationWorldTransform(pose);
            if (p->kind == ProxyKind::Static) s.world->updateSingleAabb(o);
            p->version = t->version();
            if (layerChanged) {
                p->info.layer = layer;
                // Added again so the filter sees the new layer.
                RemoveObject(*p);
                AddObject(*p);
            }
        } else if ((p->kind != ProxyKind::Static || i - windowStart < kShapeChecksPerStep) &&
                   !(KeyOf(c, t->lossyScale()) == p->key)) {
            // Shape parameters changed from code (static colliders are checked a few per step).
            p->version = ~0u;
            --i;
        }
    }
}

/// Pairs nobody pushes apart (a trigger, or two bodies that are both static or kinematic) keep
/// stale manifold points that only grow deeper as the shapes pass through each other: such
/// manifolds start every step empty, so their points say what touches now.
void ClearPassThroughManifolds() {
    State& s = S();
    const int n = s.dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = s.dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Two sleeping sides are not tested again this step: what they touch stays true.
        if (!a->isActive() && !b->isActive()) continue;
        // Triggers show up here through the no-contact-response flag set in JoinCollider. Pairs
        // with a real push keep their points, because the solver reuses them from step to step.
        if (!a->hasContactResponse() || !b->hasContactResponse() ||
            (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()))
            m->clearManifold();
    }
}

void WriteBackBodies() {
    State& s = S();
    for (BodyProxy* bp : s.bodies) {
        btRigidBody* b = bp->body.get();
        if (bp->mode != BodyMode::Dynamic || !b) continue;
        const btTransform& tr = b->getWorldTransform();
        Transform* t = bp->rb->transform();
        // Writing raises the transform's version; recording it on the next line keeps
        // PreStepBodies from taking physics' own move for a script's.
        t->SetPositionAndRotation(V(tr.getOrigin()), Q(tr.getRotation()));
        bp->writtenVersion = t->version();
    }
}

// Maps a hit on a Bullet object to a collider. For a collider's own object the index, perhaps a
// mesh triangle, is ignored; for a free body it is the compound child.
Collider* ColliderOf(const btCollisionObject* o, int index) {
    auto* info = static_cast<const FilterInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    if (info->proxy) return info->proxy->collider;
    if (info->body) {
        const auto& ch = info->body->children;
        if (ch.empty()) return nullptr;
        // An index outside the list, such as -1, falls back to the first child, so the contact
        // still reaches the body.
        if (index < 0 || static_cast<size_t>(index) >= ch.size()) index = 0;
        return ch[static_cast<size_t>(index)]->collider;
    }
    return nullptr;
}

// Turns Bullet's manifolds into one sorted contact buffer plus one record per touching pair. It
// must run after the simulation step and before DeliverEvents, which compares the records with the
// previous ones.
void GatherContacts() {
    State& s = S();
    s.raw.clear();
    const int n = s.dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = s.dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kContactSlop) continue;
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const Vector3 nB = V(pt.m_normalWorldOnB); // from body1 towards body0
            const Vector3 at = (V(pt.getPositionWorldOnA()) + V(pt.getPositionWorldOnB())) * 0.5f;
            // Bullet's body order is arbitrary. Putting the lower id first gives a pair one form,
            // and the normal is flipped along with the swap so that it keeps pointing towards a.
            if (c0->instanceId() < c1->instanceId())
                s.raw.push_back({c0, c1, at, nB, pt.getDistance()});
            else
                s.raw.push_back({c1, c0, at, -nB, pt.getDistance()});
        }
    }
    // Sorting brings the contacts of a pair together, even when they come from several manifolds.
    // Pairs (3,7), (3,9), (3,7) become (3,7) with first 0, count 2 and (3,9) with first 2, count
    // 1.
    std::sort(s.raw.begin(), s.raw.end(), [](const RawContact& x, const RawContact& y) {
        const uint64_t xa = x.a->instanceId(), ya = y.a->instanceId();
        return xa != ya ? xa < ya : x.b->instanceId() < y.b->instanceId();
    });
    // Swapping rather than copying lets both vectors keep their storage for the next step.
    s.contacts.swap(s.raw);
    s.current.clear();
    for (size_t i = 0; i < s.contacts.size();) {
        size_t j = i;
        while (j < s.contacts.size() && s.contacts[j].a == s.contacts[i].a &&
               s.contacts[j].b == s.contacts[i].b)
            ++j;
        Collider* a = s.contacts[i].a;
        Collider* b = s.contacts[i].b;
        s.current.push_back({a, b, a->instanceId(), b->instanceId(), a->isTrigger || b->isTrigger,
                             static_cast<int>(i), static_cast<int>(j - i)});
        i = j;
    }
}

Rigidbody* BodyOfCollider(Collider* c) {
    if (c->proxy_) return c->proxy_->rb;
    return c->attachedRigidbody();
}

// Fills the shared Collision as seen from self: relative velocity is the other side's minus its
// own, and normals point towards self. The other at 3 m/s and self at -2 m/s along X give 5 m/s.
void FillCollision(Collider* self, Collider* other, const PairRecord& pr, bool selfIsA) {
    State& s = S();
    Collision& col = s.collision;
    col.collider = other;
    col.gameObject = other->gameObject();
    col.transform = other->transform();
    col.rigidbody = BodyOfCollider(other);
    Rigidbody* mine = BodyOfCollider(self);
    const Vector3 vo = col.rigidbody ? col.rigidbody->velocity() : Vector3{};
    const Vector3 vs = mine ? mine->velocity() : Vector3{};
    col.relativeVelocity = vo - vs;
    col.contacts.clear();
    for (int k = 0; k < pr.count; ++k) {
        const RawContact& rc = s.contacts[static_cast<size_t>(pr.first + k)];
        col.contacts.push_back(
            {rc.point, selfIsA ? rc.normal : -rc.normal, rc.separation, self, other});
    }
}

/// The component as a behaviour, or null; registered types answer without a dynamic cast.
Behaviour* AsBehaviour(Component* c) {
    static const TypeInfo* behaviour = TypeRegistry::Of<Behaviour>();
    if (const TypeInfo* t = c->type(); t && behaviour)
        return t->IsA(*behaviour) ? static_cast<Behaviour*>(c) : nullptr;
    return dynamic_cast<Behaviour*>(c);
}

void CallOn(GameObject* g, Collider* other, EventType type, bool trigger) {
    // An earlier callback may have destroyed or deactivated this object, so it is tested before
    // each round and again after each call.
    if (!g || !g->alive() || !g->activeInHierarchy()) return;
    State& s = S();
    const auto& comps = g->components();
    // Loops by index and reads the size each time, because a callback may add components and move
    // the list's storage.
    for (size_t i = 0; i < comps.size(); ++i) {
        Behaviour* b = AsBehaviour(comps[i].get());
        if (!b || !b->enabled() || !b->alive()) continue;
        if (trigger) {
            if (type == EventType::Enter)
                b->OnTriggerEnter(*other);
            else if (type == EventType::Stay)
                b->OnTriggerStay(*other);
            else
                b->OnTriggerExit(*other);
        } else {
            if (type == EventType::Enter)
                b->OnCollisionEnter(s.collision);
            else if (type == EventType::Stay)
                b->OnCollisionStay(s.collision);
            else
                b->OnCollisionExit(s.collision);
        }
        if (!g->activeInHierarchy()) return;
    }
}

void DeliverSide(Collider* self, Collider* other, const PairRecord* pr, bool selfIsA,
                 EventType type, bool trigger) {
    if (!trigger) {
        if (pr)
            FillCollision(self, other, *pr, selfIsA);
        else {
            // An exit from the pending list has no contact range left, so an empty record gives a
            // Collision without contacts.
            PairRecord none{self, other, 0, 0, false, 0, 0};
            FillCollision(self, other, none, selfIsA);
        }
    }
    GameObject* own = self->gameObject();
    Rigidbody* rb = BodyOfCollider(self);
    CallOn(own, other, type, trigger);
    // Scripts next to the Rigidbody also hear about colliders on child objects. When both sit on
    // one object, the first call has already covered it.
    if (rb && rb->gameObject() != own) {
        if (!trigger) {
            // Filled again because velocities are read live and the callbacks just run may have
            // changed them.
            if (pr) FillCollision(self, other, *pr, selfIsA);
        }
        CallOn(rb->gameObject(), other, type, trigger);
    }
}

void DeliverEvents() {
    State& s = S();
    // Exits of colliders that left since the last step (disabled, deactivated, destroyed).
    s.exitsNow.swap(s.pendingExits);
    for (PendingExit& e : s.exitsNow) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        // Both sides hear it, as long as their objects are still active (a collider that was
        // only disabled still has a live object).
        if (a->alive()) DeliverSide(a, b, nullptr, true, EventType::Exit, e.trigger);
        if (b->alive()) DeliverSide(b, a, nullptr, false, EventType::Exit, e.trigger);
    }
    s.exitsNow.clear();

    s.events.clear();
    size_t i = 0, j = 0;
    const auto& prev = s.previous;
    const auto& cur = s.current;
    // Merges two sorted lists. Previous (1,2), (1,5) and current (1,5), (2,3) give Exit for (1,2),
    // Stay for (1,5) and Enter for (2,3). Events are collected before any callback runs, so
    // callbacks may alter the pair lists freely.
    while (i < prev.size() || j < cur.size()) {
        if (j >= cur.size() || (i < prev.size() && prev[i] < cur[j])) {
            PairRecord gone = prev[i++];
            // The old range pointed into a contact buffer that has since been replaced, so an exit
            // carries no contacts.
            gone.first = gone.count = 0;
            s.events.push_back({gone, EventType::Exit});
        } else if (i >= prev.size() || cur[j] < prev[i]) {
            s.events.push_back({cur[j++], EventType::Enter});
        } else {
            // Takes the current record, not the previous one, because its range matches this
            // step's contacts.
            s.events.push_back({cur[j++], EventType::Stay});
            ++i;
        }
    }
    // From here on colliders leaving during callbacks are taken out of the new pair list.
    s.previous.swap(s.current);
    s.current.clear();
    for (const Event& e : s.events) {
        Collider* a = e.pair.a;
        Collider* b = e.pair.b;
        const bool isExit = e.type == EventType::Exit;
        // Pairs broken by a collider leaving were handed to the pending exits already.
        if (!isExit && (!a->proxy_ || !b->proxy_)) continue;
        if (a->proxy_) DeliverSide(a, b, &e.pair, true, e.type, e.pair.trigger);
        // The callback for a may have disabled or destroyed either collider, so both are tested
        // again before b hears of it.
        if (!isExit && (!a->proxy_ || !b->proxy_)) continue;
        if (b->proxy_) DeliverSide(b, a, &e.pair, false, e.type, e.pair.trigger);
    }
}

} // namespace

// ---- the system hooked into the frame loop ----------------------------------------------

namespace {
class PhysicsSystem : public System {
  public:
    // The global instance below registers itself with the engine during static initialisation.
    PhysicsSystem() {
        order = -100;
        Engine::AddSystem(this);
    }
    void OnFixedStep(float dt) override { PhysicsWorld::Step(dt); }
    void OnLateFrame() override {
        RailGraph::PlacePending();
        // Trains woken by a scene load (after this hook) stand on their track before the
        // next frame runs. The listener list is cleared by every shutdown.
        if (listener_ < 0)
            listener_ =
                SceneManager::AddSceneLoadedListener([](Scene*) { RailGraph::PlacePending(); });
    }
    void OnSceneUnloading(Scene* scene) override {
        // Contacts inside the unloading scene end without callbacks; a surviving object (one
        // kept across loads) touching it gets its exit as for any destroyed collider.
        State& s = S();
        // A Ref whose collider is gone counts as outside the scene. Such an entry stays queued,
        // and DeliverEvents skips it.
        auto inScene = [&](Collider* c) { return c && c->gameObject()->scene() == scene; };
        std::erase_if(s.previous,
                      [&](const PairRecord& p) { return inScene(p.a) && inScene(p.b); });
        std::erase_if(s.pendingExits, [&](const PendingExit& e) {
            return inScene(e.a.get()) && inScene(e.b.get());
        });
    }
    void OnShutdown() override {
        PhysicsWorld::Reset();
        listener_ = -1;
    }

  private:
    int listener_ = -1;
};
PhysicsSystem gPhysicsSystem;
} // namespace

// ---- PhysicsWorld ------------------------------------------------------------------------

void PhysicsWorld::ColliderChanged(Collider* c) {
    // Joining is skipped for a collider that already has a proxy, so this may be called for any
    // change of state.
    if (c->isActive() && c->alive())
        JoinCollider(c);
    else
        LeaveCollider(c, false);
}

void PhysicsWorld::ColliderRemoved(Collider* c) {
    LeaveCollider(c, false);
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    // When a body becomes inactive, its train is told before its proxy goes. Its still active
    // colliders stay in the world without it.
    const bool active = rb->alive() && rb->gameObject()->activeInHierarchy();
    if (!active) {
        if (rb->train_) rb->train_->BodyLeaving(rb);
        LeaveBody(rb, false);
        return;
    }
    if (!rb->proxy_) {
        rb->ClearPending(); // forces added while it was inactive do not pile up
        JoinBody(rb);
        return;
    }
    if (DesiredMode(rb) != rb->proxy_->mode) {
        // Contacts are kept, so a change of mode raises no false exit and enter.
        LeaveBody(rb, true);
        JoinBody(rb);
    }
}

void PhysicsWorld::BodyRemoved(Rigidbody* rb) {
    if (rb->train_) rb->train_->BodyLeaving(rb);
    LeaveBody(rb, false);
}

Vector3 PhysicsWorld::Velocity(const Rigidbody* rb) {
    // The train's answer comes first, then the Bullet body, then the stored value. A kinematic
    // body has neither train nor Bullet body in the usual case and reports the velocity last set
    // on it.
    if (rb->train_) return rb->train_->VelocityOf(rb);
    if (rb->proxy_ && rb->proxy_->body) return V(rb->proxy_->body->getLinearVelocity());
    return rb->storedVelocity;
}

void PhysicsWorld::SetVelocity(Rigidbody* rb, const Vector3& v) {
    // Stored in every case, so a velocity set before the body has joined is there when
    // RebuildCompound builds it.
    rb->storedVelocity = v;
    if (rb->train_)
        rb->train_->SetVelocityOf(rb, v);
    else if (rb->proxy_ && rb->proxy_->body) {
        rb->proxy_->body->setLinearVelocity(Bt(v));
        rb->proxy_->body->activate(true);
    }
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody* rb) {
    if (rb->train_) return rb->train_->AngularVelocityOf(rb);
    if (rb->proxy_ && rb->proxy_->body) return V(rb->proxy_->body->getAngularVelocity());
    return rb->storedAngularVelocity;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody* rb, const Vector3& w) {
    rb->storedAngularVelocity = w;
    if (rb->train_)
        rb->train_->SetAngularVelocityOf(rb, w);
    else if (rb->proxy_ && rb->proxy_->body) {
        rb->proxy_->body->setAngularVelocity(Bt(w));
        rb->proxy_->body->activate(true);
    }
}

bool PhysicsWorld::IsSleeping(const Rigidbody* rb) {
    // Only free bodies have a Bullet body here, so kinematic and rail bodies report awake.
    if (rb->proxy_ && rb->proxy_->body) return !rb->proxy_->body->isActive();
    return false;
}

void PhysicsWorld::WakeUp(Rigidbody* rb) {
    if (rb->proxy_ && rb->proxy_->body) rb->proxy_->body->activate(true);
}

// One fixed step. Order matters: body modes are settled before the trains move, the trains write
// transforms before SyncProxies carries them to Bullet, and callbacks come last, when poses and
// pairs are final.
void PhysicsWorld::Step(float dt) {
    State& s = S();
    ENGINE_ASSERT(!s.stepping, "Physics::Simulate called from a physics callback");
    if (s.stepping) {
        Log::Error("Physics::Simulate called from a physics callback; ignored");
        return;
    }
    if (dt <= 0) return;
    s.stepping = true;
    if (s.world) PollBodies();
    // Runs even without a Bullet world, which exists only once a collider or body has joined.
    RailGraph::StepTrains(dt);
    if (s.world) {
        PreStepBodies(dt);
        SyncProxies();
        ClearPassThroughManifolds();
        // Zero substeps tells Bullet to advance by exactly dt in a single step, without its own
        // time accumulator or interpolation.
        s.world->stepSimulation(dt, 0, dt);
        WriteBackBodies();
        GatherContacts();
        DeliverEvents();
    }
    s.stepping = false;
}

// Lets queries between steps see transforms moved from code. During a step it does nothing, so a
// raycast from a callback sees the poses of the step just simulated.
void PhysicsWorld::Sync() {
    State& s = S();
    if (!s.world || s.stepping) return;
    SyncProxies();
    for (BodyProxy* bp : s.bodies) {
        btRigidBody* b = bp->body.get();
        if (!b) continue;
        Transform* t = bp->rb->transform();
        if (t->version() == bp->writtenVersion) continue;
        btTransform pose(Bt(t->rotation()), Bt(t->position()));
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        s.world->updateSingleAabb(b);
        bp->writtenVersion = t->version();
    }
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    int layerMask;
    bool hitTriggers;
    Collider* hitCollider = nullptr;
    // Replaces Bullet's group and mask test for rays. Shifting the mask picks the layer's bit:
    // mask 5 lets layers 0 and 2 through.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const FilterInfo*>(o->getUserPointer());
        if (!info) return false;
        if (info->proxy) {
            if (info->trigger && !hitTriggers) return false;
            return (layerMask >> info->layer) & 1;
        }
        return true; // free bodies: filtered per child below
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = ColliderOf(r.m_collisionObject, index);
        // Returning the current closest fraction leaves the ray's reach as it was, so a rejected
        // hit does not hide one behind it.
        if (!c) return m_closestHitFraction;
        auto* info = static_cast<const FilterInfo*>(r.m_collisionObject->getUserPointer());
        // Rays test the hit collider's own layer, while contacts use the layer of the body's
        // object. No trigger test is needed, since triggers carried by a free body have their own
        // object.
        if (info->body) {
            int layer = std::clamp(c->gameObject()->layer, 0, 31);
            if (!((layerMask >> layer) & 1)) return m_closestHitFraction;
        }
        hitCollider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& dir, float maxDistance,
                           int layerMask, bool hitTriggers, RaycastHit& hit) {
    State& s = S();
    hit = RaycastHit{};
    const Vector3 d = dir.normalized();
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!s.world || d.sqrMagnitude() == 0.0f || !(maxDistance > 0)) return false;
    Sync();
    // Bullet needs a finite end point, so an infinite ray is cut at 100 km.
    const float len = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const btVector3 from = Bt(origin), to = Bt(origin + d * len);
    RayCallback cb(from, to, layerMask, hitTriggers);
    s.world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hitCollider) return false;
    hit.collider = cb.hitCollider;
    hit.point = V(cb.m_hitPointWorld);
    hit.normal = V(cb.m_hitNormalWorld).normalized();
    // The fraction runs from 0 to 1 along the ray: 0.25 of 50 m is 12.5 m.
    hit.distance = cb.m_closestHitFraction * len;
    return true;
}

void PhysicsWorld::LayerMatrixChanged() {
    // Only marks the change. The next SyncProxies re-adds the objects, so several edits cost one
    // refilter.
    S().matrixDirty = true;
}

void PhysicsWorld::Reset() {
    State& s = S();
    // Bodies go first, since leaving turns their active colliders into proxies of their own or
    // hands them to a body above; the next loop then clears those.
    while (!s.bodies.empty())
        LeaveBody(s.bodies.back()->rb, false);
    while (!s.proxies.empty())
        LeaveCollider(s.proxies.back()->collider, false);
    // Cleared after both loops, because leaving queues exits and may put colliders back on the
    // pending list.
    s.pending.clear();
    s.previous.clear();
    s.current.clear();
    s.pendingExits.clear();
    s.contacts.clear();
    s.raw.clear();
    // Released in reverse order of creation, as the world uses the other four. EnsureWorld builds
    // them again on the next join.
    s.world.reset();
    s.solver.reset();
    s.broadphase.reset();
    s.dispatcher.reset();
    s.config.reset();
    s.ResetMatrix();
    s.gravity = {0, -9.81f, 0};
    s.hitTriggers = true;
    s.matrixDirty = false;
    RailGraph::Clear();
}

Vector3 PhysicsWorld::Gravity() {
    return S().gravity;
}
void PhysicsWorld::SetGravity(const Vector3& g) {
    S().gravity = g;
    // Free bodies ignore the world's own gravity and take the stored value in PreStepBodies, so
    // they follow a change at the next step.
    if (S().world) S().world->setGravity(Bt(g));
}
bool PhysicsWorld::HitTriggers() {
    return S().hitTriggers;
}
void PhysicsWorld::SetHitTriggers(bool h) {
    S().hitTriggers = h;
}
uint32_t* PhysicsWorld::LayerMatrix() {
    // A writable view of the live matrix. After editing it, call LayerMatrixChanged so that pairs
    // already overlapping are filtered again.
    return S().matrix;
}

} // namespace engine::detail
