// One fixed physics step of a level-sized world: a 3 km line, two trains of 40 bodies each,
// 300 trigger volumes, 50 static colliders and 10 free bodies.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RailTrain.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TrackPiece.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kLength = 3000;

// A gently curving line: x = 40 sin(z / 300).
Vector3 LinePoint(float z) {
    // The sideways slope is at most 40 / 300, about 0.13, so distance along the line runs only
    // slightly ahead of z.
    return {40.0f * std::sin(z / 300.0f), 0, z};
}

// Lays 30 pieces of 100 m in z, each with 21 points 5 m apart. The last point of one piece is the
// first of the next, which is what joins them. The pieces carry no colliders, so they are passable
// whenever active.
void BuildLine() {
    GameObject* track = GameObject::Create("Track");
    for (int p = 0; p < 30; ++p) {
        GameObject* go = GameObject::Create("Piece" + std::to_string(p));
        go->transform()->SetParent(track->transform(), false);
        const float z0 = p * 100.0f;
        go->transform()->setPosition(LinePoint(z0));
        auto* t = go->AddComponent<TrackPiece>();
        // Points are local to the piece, so its own origin on the line is subtracted; the objects
        // are not rotated, so an offset is enough.
        for (int i = 0; i <= 20; ++i)
            t->points.push_back(LinePoint(z0 + 5.0f * i) - LinePoint(z0));
    }
}

struct Train {
    RailTrain* rail;
    std::vector<Rigidbody*> driven;
};

// Ten coaches, each on three wheel bodies: 40 rail bodies.
Train BuildTrain(const std::string& name, float z, float heading) {
    GameObject* root = GameObject::Create(name);
    root->transform()->setPosition(LinePoint(z));
    root->transform()->setEulerAngles({0, heading, 0});
    Train t{root->AddComponent<RailTrain>(), {}};
    for (int c = 0; c < 10; ++c) {
        // Coaches sit 14 m apart behind the root, the last at -126. With 12 m boxes that leaves a
        // 2 m gap between them.
        const float off = -14.0f * c;
        GameObject* coach = GameObject::Create(c == 0 ? "EngineCollider" : "Coach");
        coach->transform()->SetParent(root->transform(), false);
        coach->transform()->setLocalPosition({0, 2, off});
        coach->layer = 0; // meets the trigger volumes, as the engine collider does
        coach->AddComponent<BoxCollider>()->size = {3, 3, 12};
        coach->AddComponent<Rigidbody>()->mass = 20;
        for (int w = 0; w < 3; ++w) {
            GameObject* wheel = GameObject::Create("Wheel");
            wheel->transform()->SetParent(root->transform(), false);
            // The wheels hang off the root, not the coach, at 4, 0 and -4 m from the coach's
            // centre. Their height equals their radius, so they touch the line's level.
            wheel->transform()->setLocalPosition({0, 0.5f, off + 4.0f - 4.0f * w});
            wheel->layer = 8;
            wheel->AddComponent<SphereCollider>()->radius = 0.5f;
            auto* rb = wheel->AddComponent<Rigidbody>();
            rb->mass = 0.8f;
            // At a radius of 0.5 m this caps rolling at 25 m/s, above the 20 m/s the trains are
            // given.
            rb->maxAngularVelocity = 50;
            rb->angularDrag = 0.8f;
            // Only the first coach's three wheels are driven; the rest of the train is pulled
            // along.
            if (c == 0) t.driven.push_back(rb);
        }
    }
    return t;
}

void BuildWorld() {
    // The game's layer rules: wheels on layer 8 meet only layer 8.
    Physics::IgnoreLayerCollision(0, 8, true);
    Physics::IgnoreLayerCollision(8, 10, true);
    Physics::IgnoreLayerCollision(0, 10, true);
    BuildLine();
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("Zone" + std::to_string(i));
        // Centres run from z = 5 to 2995 in steps of 10 m, so both trains keep entering and
        // leaving zones.
        go->transform()->setPosition(LinePoint(5.0f + i * 10.0f) + Vector3{0, 2, 0});
        auto* b = go->AddComponent<BoxCollider>();
        b->size = {6, 4, 2};
        b->isTrigger = true;
    }
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    // Half the 1 m thickness below zero puts the top face at y = 0, and the extra 200 m reaches
    // 100 m past each end of the line.
    ground->transform()->setPosition({0, -0.5f, kLength / 2});
    ground->AddComponent<BoxCollider>()->size = {400, 1, kLength + 200};
    // 49 boxes and the ground make up the 50 static colliders.
    for (int i = 0; i < 49; ++i) {
        GameObject* go = GameObject::Create("Scenery" + std::to_string(i));
        go->transform()->setPosition(LinePoint(30.0f + i * 60.0f) + Vector3{12, 2, 0});
        go->AddComponent<BoxCollider>()->size = {4, 4, 4};
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("Crate" + std::to_string(i));
        // Starting heights rise from 1 to 3.7 m, so the crates do not all land in the same step.
        go->transform()->setPosition(LinePoint(100.0f + i * 250.0f) + Vector3{-8, 1 + 0.3f * i, 0});
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->mass = 50;
    }
}

void BM_LevelFixedStep(benchmark::State& state) {
    EngineConfig cfg;
    // The benchmark library may call this function several times; the static folder is made once
    // and shared, while the engine and world are rebuilt on each call.
    static const enginetest::TempFolder data("physics-bench");
    cfg.dataDir = data.str();
    Engine::Init(cfg);
    BuildWorld();
    Train a = BuildTrain("TrainA", 400, 0);
    Train b = BuildTrain("TrainB", 2600, 180);
    Physics::Simulate(0.02f); // places the trains
    // Placing a train resets its speed to 0, so this has to follow the first step.
    a.rail->setSpeed(20);
    b.rail->setSpeed(20);
    // 200 steps of 0.02 s let 4 s pass before timing starts.
    for (int i = 0; i < 200; ++i)
        Physics::Simulate(0.02f); // the crates settle
    for (auto _ : state) {
        for (Train* t : {&a, &b}) {
            // Turn back before either end of the line.
            const double d = t->rail->distance();
            const float v = t->rail->speed();
            // The sign test stops a train that is still beyond the limit from being turned again
            // on the next step.
            if ((d > 2300 && v > 0) || (d < -200 && v < 0)) t->rail->setSpeed(-v);
            // Pending torque covers one step, so it is added anew each time. The speed is read
            // again here, so after a turn the wheels already push the new way.
            for (Rigidbody* rb : t->driven)
                rb->AddRelativeTorque({t->rail->speed() > 0 ? 40.0f : -40.0f, 0, 0});
        }
        Physics::Simulate(0.02f);
    }
    // Reads 1 only if both trains are still on the rails, which shows that the timing covered rail
    // movement; it must be taken before Shutdown.
    state.counters["onRails"] = a.rail->onRails() && b.rail->onRails();
    Engine::Shutdown();
}
BENCHMARK(BM_LevelFixedStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
