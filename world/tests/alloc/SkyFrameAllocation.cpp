// The analytic sky's per-frame paths (coefficients, shader parameters, sun position and
// colour, the slider panel once shown) allocate nothing. This executable counts every heap
// allocation, so it is kept apart from the other tests.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/CountingAllocator.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/GUI.h"
#include "world/Sun.h"
#include "world/skydomeScript2.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(SkyFrameAllocation, DomeSunAndPanelAllocateNothing) {
    EngineConfig cfg;
    cfg.dataDir = "/tmp/trainsim-sky-alloc";
    ASSERT_TRUE(Engine::Init(cfg));
    GameObject* camera = GameObject::Create("Camera");
    auto* cam = camera->AddComponent<Camera>();
    GameObject* dome = GameObject::Create("SkyDome");
    dome->AddComponent<MeshRenderer>()->sharedMaterial = Assets::Load<Material>("Sky");
    GameObject* manager = GameObject::Create("SkyManager");
    manager->SetActive(false);
    auto* sky = manager->AddComponent<skydomeScript2>();
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->SetActive(false);
    auto* light = sunObject->AddComponent<Light>();
    auto* sun = sunObject->AddComponent<Sun>();
    sky->sunLight = Ref<Light>(light);
    sky->SkyDome = Ref<GameObject>(dome);
    sky->cam = Ref<Camera>(cam);
    sky->debug = true;
    sun->mainManager = Ref<GameObject>(manager);
    manager->SetActive(true);
    sunObject->SetActive(true);
    for (int i = 0; i < 5; ++i)
        Engine::Frame(1.0 / 60);

    auto frame = [&](int i) {
        sky->TIME = static_cast<float>(i % 24); // the panel's texts change length too
        sky->Update();
        sun->Update();
        sky->LateUpdate();
        GUI::RunPass();
    };
    for (int i = 0; i < 48; ++i)
        frame(i);
    const long before = engine::testing::AllocationCount();
    for (int i = 0; i < 1000; ++i)
        frame(i);
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0);
    Engine::Shutdown();
}
