#pragma once
// Small scenes for the physics tests: straight or bent track, trains of known bodies, and a
// behaviour that records the callbacks it gets.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RailTrain.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackPiece.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace phystest {

using namespace engine;

inline void ResetEngine() {
    EngineConfig cfg;
    static const enginetest::TempFolder data("physics-tests");
    cfg.dataDir = data.str();
    Engine::Init(cfg);
}

/// Runs `steps` frames of exactly one fixed step each.
inline void Steps(int steps) {
    for (int i = 0; i < steps; ++i)
        Engine::Frame(0.02);
}

/// A track piece through world points (the object sits at the first point).
inline TrackPiece* Track(const std::string& name, const std::vector<Vector3>& worldPoints,
                         bool withCollider = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(worldPoints.front());
    auto* t = go->AddComponent<TrackPiece>();
    for (const Vector3& p : worldPoints)
        t->points.push_back(p - worldPoints.front());
    if (withCollider) {
        GameObject* bed = GameObject::Create(name + "Bed");
        bed->transform()->SetParent(go->transform(), false);
        bed->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};
    }
    return t;
}

/// Straight points from `a` to `b` every `step` metres.
inline std::vector<Vector3> Line(const Vector3& a, const Vector3& b, float step = 10) {
    std::vector<Vector3> out;
    const float len = (b - a).magnitude();
    const int n = std::max(1, static_cast<int>(len / step));
    for (int i = 0; i <= n; ++i)
        out.push_back(Vector3::Lerp(a, b, static_cast<float>(i) / n));
    return out;
}

/// Adds a body below `parent` at a local position; a wheel gets a sphere collider of
/// `radius`, a carriage a box.
inline Rigidbody* Body(GameObject* parent, const std::string& name, const Vector3& local,
                       float mass, float wheelRadius = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->setLocalPosition(local);
    if (wheelRadius > 0)
        go->AddComponent<SphereCollider>()->radius = wheelRadius;
    else
        go->AddComponent<BoxCollider>()->size = {2, 2, 4};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
}

/// Adds a constant relative torque about the wheel's x axis every fixed step.
class Driver : public Behaviour {
  public:
    float torque = 0;
    void FixedUpdate() override {
        if (auto* rb = GetComponent<Rigidbody>()) rb->AddRelativeTorque({torque, 0, 0});
    }
};

/// Journal of physics callbacks with the other collider's object name and tag.
class Recorder : public Behaviour {
  public:
    struct Entry {
        std::string what, other, tag;
        int contacts = 0;
    };
    std::vector<Entry> entries;
    bool looseOnHit = false; // give an "AIBody" a Rigidbody when it is hit
    void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o, 0); }
    void OnTriggerStay(Collider& o) override { Add("TriggerStay", o, 0); }
    void OnTriggerExit(Collider& o) override { Add("TriggerExit", o, 0); }
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", *c.collider, c.contactCount());
        if (looseOnHit && c.gameObject->CompareTag("AIBody") &&
            !c.gameObject->GetComponent<Rigidbody>())
            c.gameObject->AddComponent<Rigidbody>();
        if (looseOnHit && c.gameObject->CompareTag("DummyAI") && c.rigidbody)
            c.rigidbody->constraints = RigidbodyConstraints::None;
    }
    void OnCollisionStay(const Collision& c) override {
        Add("CollisionStay", *c.collider, c.contactCount());
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider, 0); }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.what == what;
        return n;
    }

  private:
    void Add(const char* what, Collider& o, int contacts) {
        entries.push_back({what, o.gameObject()->name, o.gameObject()->tag, contacts});
        lastOtherPosition = o.transform()->position(); // readable even once destroyed
    }

  public:
    Vector3 lastOtherPosition;
};

} // namespace phystest
