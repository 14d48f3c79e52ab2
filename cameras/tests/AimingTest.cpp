// The small camera helpers: aiming at the engine (and picking up a new train), looking at a
// target, facing world forward, re-parenting, and the track-side camera stands.
#include "cameras/DriverView.h"
#include "cameras/DummyLook.h"
#include "cameras/LookAt.h"
#include "cameras/TestLookat.h"
#include "cameras/WayPointContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Steps small scenes frame by frame and compares the resulting poses.
class Aiming : public enginetest::EngineFixture {
  protected:
    // The instance is static and outlives a test, so it is cleared to keep the next one from
    // finding this controller.
    void TearDown() override { TrainController::instance.reset(); }
    // Cosine of the angle between the forward axis and the direction to the point: 1 is dead on, 0
    // is side on. The tolerance of 1e-4 used below allows about 0.8 degrees. The point must differ
    // from the object's own position, or there is no direction to compare.
    static float Facing(const Transform* t, const Vector3& at) {
        return Vector3::Dot(t->forward(), (at - t->position()).normalized());
    }
};

} // namespace

TEST_F(Aiming, LookAtFindsTheEngineOnceATrainExists) {
    GameObject* gm = GameObject::Create("GameManager");
    // The controller's object stays inactive throughout, so the test sets the static instance by
    // hand.
    gm->SetActive(false);
    auto* tc = gm->AddComponent<TrainController>();
    TrainController::instance = Ref<TrainController>(tc);
    GameObject* spot = GameObject::Create("SpotCam");
    spot->transform()->setPosition({10, 5, 0});
    auto* look = spot->AddComponent<LookAt>();
    Frame();
    Frame();
    EXPECT_FALSE(look->Traget) << "no train yet";

    // A train appears (as after a save-point restart): picked up and aimed at.
    GameObject* train = GameObject::Create("Train");
    auto* scon = train->AddComponent<TrainSelfControll>();
    GameObject* engineBody = GameObject::Create("Engine");
    engineBody->transform()->setPosition({0, 1, 30});
    auto* rb = engineBody->AddComponent<Rigidbody>();
    // Kinematic, so gravity cannot pull the body away from the exact position the checks expect.
    rb->isKinematic = true;
    scon->engineRb = Ref<Rigidbody>(rb);
    tc->Scon = Ref<TrainSelfControll>(scon);
    // Two frames are allowed for finding the train and aiming at it; the later move has to be
    // followed within one.
    Frame();
    Frame();
    ASSERT_TRUE(look->Traget);
    EXPECT_NEAR(Facing(spot->transform(), {0, 1, 30}), 1.0f, 1e-4f);
    engineBody->transform()->setPosition({0, 1, 60});
    Frame();
    EXPECT_NEAR(Facing(spot->transform(), {0, 1, 60}), 1.0f, 1e-4f);
}

TEST_F(Aiming, TestLookatDummyLookAndDriverView) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition({-4, 2, 9});
    GameObject* a = GameObject::Create("A");
    a->AddComponent<TestLookat>()->TargetLook = Ref<Transform>(target->transform());

    GameObject* carriage = GameObject::Create("Carriage");
    // The parent is turned 70 degrees and the child keeps its local pose, so an inherited heading
    // would fail the world-forward check.
    carriage->transform()->setEulerAngles({0, 70, 0});
    GameObject* b = GameObject::Create("B");
    b->transform()->SetParent(carriage->transform(), false);
    b->AddComponent<DummyLook>();

    GameObject* cab = GameObject::Create("Cab");
    cab->transform()->setPosition({1, 2, 3});
    cab->transform()->setEulerAngles({0, 45, 0});
    GameObject* c = GameObject::Create("DriverCam");
    c->transform()->setPosition({5, 6, 7});
    c->transform()->setEulerAngles({10, 20, 0});
    // Taken before the camera gets its parent, to show that joining the turned and shifted cab
    // leaves its world pose unchanged.
    const Quaternion worldRot = c->transform()->rotation();
    c->AddComponent<DriverView>()->Target = Ref<Transform>(cab->transform());
    Frame();

    EXPECT_NEAR(Facing(a->transform(), {-4, 2, 9}), 1.0f, 1e-4f);
    EXPECT_NEAR((b->transform()->forward() - Vector3::forward()).magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(c->transform()->parent(), cab->transform());
    EXPECT_NEAR((c->transform()->position() - Vector3{5, 6, 7}).magnitude(), 0.0f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(c->transform()->rotation(), worldRot), 0.01f);
    // The cab moves 10 along x, from 1 to 11, so the camera must go from 5 to 15.
    cab->transform()->setPosition({11, 2, 3});
    EXPECT_NEAR(c->transform()->position().x, 15.0f, 1e-4f) << "it now rides with the cab";
}

TEST_F(Aiming, WayPointContainerNumbersItsStandsInChildOrder) {
    GameObject* container = GameObject::Create("WayPoints");
    // Inactive while the children are added, so that the container starts with the whole set in
    // place.
    container->SetActive(false);
    auto* list = container->AddComponent<WayPointContainer>();
    std::vector<WayPoint*> points;
    // The sign sits between two way points: the expected indices are 0, 1, 2, where counting every
    // child would give 0, 2, 3.
    for (const char* name : {"WP0", "Sign", "WP1", "WP2"}) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(container->transform(), false);
        if (std::string(name) == "Sign") continue; // not a way point
        points.push_back(g->AddComponent<WayPoint>());
        GameObject* stand = GameObject::Create(std::string(name) + "Stand");
        stand->transform()->SetParent(g->transform(), false);
    }
    container->SetActive(true);
    Frame();
    ASSERT_EQ(list->WayPoints.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->WayPoints[i].get(), points[i]);
        EXPECT_EQ(points[i]->wpIndex, i);
        ASSERT_TRUE(points[i]->CamRef);
        // The stands are named after their way points, so a CamRef taken from the wrong one shows
        // up by name.
        EXPECT_EQ(points[i]->CamRef->gameObject()->name, points[i]->gameObject()->name + "Stand");
    }
}
