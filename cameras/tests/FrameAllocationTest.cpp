// The per-frame paths of the cameras and the stop-zone halt test allocate nothing: orbit
// cameras during and after a drag, the in-cab look, the aiming helpers, and a stop zone
// watching a train roll through. This executable counts every heap allocation, so it is kept
// apart from the other tests.
#include "cameras/DummyLook.h"
#include "cameras/LookAt.h"
#include "cameras/MouseorbitImproved.h"
#include "cameras/OrbitCamera.h"
#include "cameras/SmoothMouseLook.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"
#include "levelrun/stations/ParkingSpot.h"

#include "engine/core/testing/CountingAllocator.h"

#include <gtest/gtest.h>

using namespace engine;

class CameraFrameAllocation : public enginetest::EngineFixture {};

// The counted stretches call the update methods directly and not through Engine::Frame, so that
// only these methods are measured and not the rest of the engine's frame.
TEST_F(CameraFrameAllocation, CamerasAndHaltTestAllocateNothing) {
    GameObject* gm = GameObject::Create("GameManager");
    gm->SetActive(false);
    auto* tc = gm->AddComponent<TrainController>();
    TrainController::instance = Ref<TrainController>(tc);
    GameObject* train = GameObject::Create("Train");
    auto* scon = train->AddComponent<TrainSelfControll>();
    auto* rb = train->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    scon->engineRb = Ref<Rigidbody>(rb);
    tc->Scon = Ref<TrainSelfControll>(scon);
    auto* spot = GameObject::Create("Station")->AddComponent<ParkingSpot>();
    spot->FrontActive = true;
    scon->CurSpeed = 40; // rolling through
    scon->engineRb.reset();

    auto* orbit = GameObject::Create("FreeOrbit")->AddComponent<OrbitCamera>();
    orbit->target = Ref<Transform>(train->transform());
    auto* chase = GameObject::Create("Chase")->AddComponent<MouseorbitImproved>();
    chase->target = Ref<Transform>(train->transform());
    auto* look = GameObject::Create("DriveView")->AddComponent<SmoothMouseLook>();
    // A steady offset gives the in-cab look something to turn by on each pass.
    look->offsetX = 0.5f;
    auto* aim = GameObject::Create("SpotCam")->AddComponent<LookAt>();
    aim->Traget = Ref<Transform>(train->transform());
    auto* level = GameObject::Create("Dummy")->AddComponent<DummyLook>();

    // The press and the move each get a frame of their own, so both orbit cameras are in a drag
    // before counting starts. The assertion below stops the test if they are not, since it would
    // then measure the idle path.
    Input::InjectTouchDown(0, {500, 500});
    Engine::Frame(1.0 / 60);
    Input::InjectTouchMove(0, {600, 520});
    Engine::Frame(1.0 / 60);
    ASSERT_TRUE(orbit->Scroller && chase->Scroller);
    auto frame = [&] {
        orbit->LateUpdate();
        chase->LateUpdate();
        look->Update();
        aim->Update();
        level->Update();
        spot->Update();
    };
    // Read after the warm-up frames, so anything allocated while setting up or on first use is
    // left out of the difference.
    long before = engine::testing::AllocationCount();
    for (int i = 0; i < 300; ++i)
        frame();
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0) << "dragging";

    Input::InjectTouchUp(0);
    // The release is taken in by the engine before the second count starts, so this stretch
    // measures the cameras without a finger down.
    Engine::Frame(1.0 / 60);
    Engine::Frame(1.0 / 60);
    before = engine::testing::AllocationCount();
    for (int i = 0; i < 300; ++i)
        frame();
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0) << "coasting";
    // The 600 direct passes of the halt test must not take a train rolling at speed 40 for an
    // arrival.
    EXPECT_EQ(tc->StationsReached, 0);
    // The fixture has no tear-down of its own, so the global instance is cleared here before its
    // object goes away.
    TrainController::instance.reset();
}
