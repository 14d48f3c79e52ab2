// The rail train model: speed under torque, drag, the angular velocity cap, locked wheels and
// gradients, against the closed forms of docs/physics.md.
#include "PhysicsFixture.h"

#include <cmath>

using namespace phystest;

namespace {

constexpr float kDt = 0.02f;

struct TrainSetup {
    int wheels = 4;         // driven sphere wheels
    float wheelMass = 0.8f; // kg
    float radius = 0.5f;    // m
    float carMass = 2.0f;   // one carriage body, kg
    float drag = 0, angularDrag = 0, maxAngular = 1000;
};

struct Built {
    RailTrain* train;
    Rigidbody* car;
    std::vector<Rigidbody*> wheels;
};

Built BuildTrain(const TrainSetup& s, float torque, const Vector3& at = {0, 0, 20}) {
    GameObject* root = GameObject::Create("Train");
    root->transform()->setPosition(at);
    auto* train = root->AddComponent<RailTrain>();
    Built b{train, Body(root, "Car", {0, 1.5f, 0}, s.carMass), {}};
    b.car->drag = s.drag;
    b.car->angularDrag = s.angularDrag;
    for (int i = 0; i < s.wheels; ++i) {
        Rigidbody* w = Body(root, "Wheel" + std::to_string(i), {0, s.radius, 3.0f - 2.0f * i},
                            s.wheelMass, s.radius);
        w->drag = s.drag;
        w->angularDrag = s.angularDrag;
        w->maxAngularVelocity = s.maxAngular;
        w->gameObject()->AddComponent<Driver>()->torque = torque;
        b.wheels.push_back(w);
    }
    return b;
}

// Effective mass: every body's mass plus each sphere wheel's rolling inertia 0.4 m.
float EffectiveMass(const TrainSetup& s) {
    return s.carMass + s.wheels * s.wheelMass * 1.4f;
}

// Speed after n steps of v <- (v + a dt) * k from rest: a dt k (1 - k^n) / (1 - k).
double Predicted(const TrainSetup& s, float torque, int n) {
    const double M = EffectiveMass(s);
    const double a = s.wheels * torque / s.radius / M;
    const double f = std::max(0.0f, 1 - s.drag * kDt), g = std::max(0.0f, 1 - s.angularDrag * kDt);
    const double k = (s.carMass * f + s.wheels * s.wheelMass * (f + 0.4 * g)) / M;
    if (k == 1.0) return a * kDt * n;
    return a * kDt * k * (1 - std::pow(k, n)) / (1 - k);
}

class RailDynamics : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        Track("Line", Line({0, 0, 0}, {0, 0, 3000}, 50));
    }
};

} // namespace

TEST_F(RailDynamics, SpeedUnderConstantTorqueFollowsTheModel) {
    struct Case {
        const char* name;
        TrainSetup setup;
        float torque;
        int steps;
    };
    TrainSetup heavy;
    heavy.wheels = 2, heavy.wheelMass = 10, heavy.carMass = 40, heavy.radius = 0.4f;
    TrainSetup drag4;
    drag4.drag = 4;
    TrainSetup both;
    both.drag = 0.4f, both.angularDrag = 0.8f;
    const Case cases[] = {
        {"drag 0", TrainSetup{}, 40, 150},
        {"drag 4, equal torque", drag4, 40, 150},
        {"drag and angular drag", both, 80, 200},
        {"heavy bodies", heavy, 80, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Track("Line", Line({0, 0, 0}, {0, 0, 3000}, 50));
        Built b = BuildTrain(c.setup, c.torque);
        Steps(1); // placing the train takes the first step
        const double z0 = b.car->position().z;
        Steps(c.steps);
        const double expected = Predicted(c.setup, c.torque, c.steps);
        EXPECT_NEAR(b.train->speed(), expected, 0.01 * expected);
        // Every body reports the train's velocity along the line.
        EXPECT_NEAR(b.car->velocity().z, b.train->speed(), 1e-4);
        EXPECT_NEAR(b.wheels[0]->velocity().magnitude(), b.train->speed(), 1e-4);
        EXPECT_GT(b.car->position().z, z0);
    }
}

TEST_F(RailDynamics, RollingSpeedNeverExceedsMaxAngularVelocityTimesRadius) {
    TrainSetup s;
    s.maxAngular = 5; // 5 rad/s on 0.5 m wheels: 2.5 m/s
    Built b = BuildTrain(s, 400);
    float top = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        top = std::max(top, b.train->speed());
    }
    EXPECT_LE(top, 2.5f + 1e-4f);
    EXPECT_NEAR(b.train->speed(), 2.5f, 1e-3f);
    EXPECT_NEAR(b.wheels[0]->angularVelocity().magnitude(), 5.0f, 1e-3f);
}

TEST_F(RailDynamics, HeavyDragBringsARollingTrainToRest) {
    TrainSetup s;
    s.drag = 10, s.angularDrag = 10;
    Built b = BuildTrain(s, 0);
    Steps(1);
    b.car->setVelocity({0, 0, 5});
    ASSERT_FLOAT_EQ(b.train->speed(), 5.0f);
    // Both drags scale by max(0, 1 - 10 * 0.02) = 0.8 per step.
    Steps(10);
    EXPECT_NEAR(b.train->speed(), 5 * std::pow(0.8, 10), 0.01 * 5 * std::pow(0.8, 10));
    Steps(90);
    EXPECT_LT(b.train->speed(), 1e-3f);
}

TEST_F(RailDynamics, LockedWheelHoldsTheTrainUntilReleased) {
    Built b = BuildTrain(TrainSetup{}, 80);
    b.wheels[2]->constraints = RigidbodyConstraints::FreezeRotation;
    Steps(1);
    const Vector3 start = b.car->position();
    Steps(50);
    EXPECT_EQ(b.train->speed(), 0.0f);
    EXPECT_NEAR((b.car->position() - start).magnitude(), 0.0f, 1e-4f);
    b.wheels[2]->constraints = RigidbodyConstraints::None;
    Steps(50);
    EXPECT_GT(b.train->speed(), 1.0f);
    EXPECT_GT(b.car->position().z, start.z + 0.5f);
}

TEST_F(RailDynamics, GradientSlowsAnUndrivenTrain) {
    ResetEngine();
    // 1 in 10 up along +Z.
    Track("Slope", Line({0, 0, 0}, {0, 100, 1000}, 50));
    TrainSetup s;
    Built b = BuildTrain(s, 0, {0, 2, 20});
    Steps(1);
    b.train->setSpeed(10);
    Steps(50); // one second
    const double sinA = 100.0 / std::sqrt(100.0 * 100 + 1000.0 * 1000);
    const double total = s.carMass + s.wheels * s.wheelMass;
    const double expected = 10 - 9.81 * sinA * total / EffectiveMass(s) * 1.0;
    EXPECT_NEAR(b.train->speed(), expected, 0.01 * expected);
    EXPECT_LT(b.train->speed(), 10.0f);
}

TEST_F(RailDynamics, PlacingPutsTheRootOnTheLineAndKeepsTheLayout) {
    Built b = BuildTrain(TrainSetup{}, 0, {3, 4, 100});
    EXPECT_FALSE(b.train->onRails());
    Engine::Frame(0.005); // no fixed step: placed at the end of the frame
    EXPECT_TRUE(b.train->onRails());
    Transform* root = b.train->transform();
    EXPECT_NEAR(root->position().x, 0, 1e-4f);
    EXPECT_NEAR(root->position().y, 0, 1e-4f);
    EXPECT_NEAR(root->position().z, 100, 1e-3f);
    EXPECT_NEAR(b.car->position().y, 1.5f, 1e-4f);
    EXPECT_NEAR(b.wheels[0]->position().z - b.wheels[3]->position().z, 6.0f, 1e-3f);

    // Placed again at a world pose facing back down the line.
    ASSERT_TRUE(b.train->PlaceOnLine({1, 0, 500}, Quaternion::Euler(0, 180, 0)));
    EXPECT_NEAR(root->position().z, 500, 1e-3f);
    EXPECT_NEAR(b.wheels[0]->position().z, 497, 1e-3f); // the lead now faces -Z
    EXPECT_FALSE(b.train->PlaceOnLine({500, 0, 0}, Quaternion::identity()));
}

TEST_F(RailDynamics, NestedBodiesKeepTheirPlaceOnACurve) {
    ResetEngine();
    // A quarter circle of radius 100 m, turning right.
    std::vector<Vector3> arc;
    for (int i = 0; i <= 90; ++i) {
        const float a = i * Mathf::Deg2Rad;
        arc.push_back({100 - 100 * std::cos(a), 0, 100 * std::sin(a)});
    }
    Track("Curve", arc);
    GameObject* root = GameObject::Create("Train");
    root->AddComponent<RailTrain>();
    // The coach body sits ahead; its wheel is a child of the coach, 5 m further ahead.
    Rigidbody* coach = Body(root, "Coach", {0, 2, 0}, 10);
    GameObject* w = GameObject::Create("Wheel");
    w->transform()->SetParent(coach->transform(), false);
    w->transform()->setLocalPosition({0, -1.5f, 5});
    w->AddComponent<SphereCollider>()->radius = 0.5f;
    Rigidbody* wheel = w->AddComponent<Rigidbody>();
    wheel->maxAngularVelocity = 100;
    root->transform()->setPosition({0, 0, 0});
    Steps(1);
    root->GetComponent<RailTrain>()->setSpeed(10);
    Steps(100); // 20 m along the arc, wheel 25 m
    auto onArc = [](const Vector3& p) { return Vector3{p.x - 100, 0, p.z}.magnitude(); };
    EXPECT_NEAR(onArc(wheel->position()), 100, 0.05f);
    EXPECT_NEAR(wheel->position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(onArc(coach->position()), 100, 0.05f);
    const float arcWheel = std::atan2(wheel->position().z, 100 - wheel->position().x) * 100;
    EXPECT_NEAR(arcWheel, 25.0f, 0.1f);
}
