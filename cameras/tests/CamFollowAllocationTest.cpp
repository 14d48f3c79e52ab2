// The chase-camera rig's frames allocate nothing in any mode, switches between modes included
// (once each has run before). This executable counts every heap allocation, so it is kept
// apart from the other tests.
#include "cameras/CamFollow.h"
#include "cameras/MouseorbitImproved.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/testing/CountingAllocator.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/ScreenTexture.h"

#include <gtest/gtest.h>

using namespace engine;

class CamFollowAllocation : public enginetest::EngineFixture {};

TEST_F(CamFollowAllocation, EveryModeAndEverySwitchAllocatesNothing) {
    GameObject* train = GameObject::Create("Train");
    train->tag = "Playerbody";
    for (const char* post : {"StartPos", "Driverposition", "CrashCamera"})
        GameObject::Create(post);
    GameObject::Create("cam")->AddComponent<ScreenTexture>();
    GameObject::Create("PickupChars");
    GameObject* orbitObject = GameObject::Create("OrbitCam");
    orbitObject->AddComponent<Camera>();
    orbitObject->AddComponent<MouseorbitImproved>()->target = Ref<Transform>(train->transform());
    GameObject* rigObject = GameObject::Create("ChaseRig");
    rigObject->AddComponent<Camera>();
    auto* rig = rigObject->AddComponent<CamFollow>();
    rig->Camera1 = Ref<GameObject>(orbitObject);
    rig->Camera2 = Ref<GameObject>(rigObject);
    rig->BlackImage =
        Ref<ScreenTexture>(GameObject::Create("Black")->AddComponent<ScreenTexture>());
    rig->DriverView = Ref<ScreenTexture>(GameObject::Create("Cab")->AddComponent<ScreenTexture>());
    rig->Buttons = Ref<GameObject>(GameObject::Create("Buttons"));

    // The intro (its delayed calls and fades) runs once, then every mode once to warm up.
    for (int i = 0; i < 400; ++i)
        Engine::Frame(1.0 / 60);
    const int modes[] = {1, 2, 3, 4, 5, 6, 0, 4, 1, 3, 2, 6, 1};
    auto cycle = [&] {
        for (int mode : modes) {
            CamFollow::camview = mode;
            train->transform()->setEulerAngles({0, static_cast<float>(mode) * 40, 0});
            for (int i = 0; i < 20; ++i)
                Engine::Frame(1.0 / 60);
        }
    };
    cycle();
    const long before = engine::testing::AllocationCount();
    cycle();
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0);
}
