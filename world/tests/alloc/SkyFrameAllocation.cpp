// The analytic sky's per-frame paths (coefficients, shader parameters, sun position and
// colour, the slider panel once shown) and the ambience faders allocate nothing. This executable
// counts every heap allocation, so it is kept apart from the other tests.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/testing/CountingAllocator.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "world/AmbienceFade.h"
#include "world/Sun.h"
#include "world/TimeOfDay.h"
#include "world/skydomeScript2.h"

#include <gtest/gtest.h>

using namespace engine;

class SkyFrameAllocation : public enginetest::EngineFixture {};

TEST_F(SkyFrameAllocation, DomeSunAndPanelAllocateNothing) {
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
    auto* clock = manager->AddComponent<TimeOfDay>();
    clock->sky = Ref<skydomeScript2>(sky);
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->SetActive(false);
    lamp->AddComponent<Light>()->type = LightType::Point;
    lamp->AddComponent<MeshRenderer>();
    auto* fade = lamp->AddComponent<AmbienceFade>();
    fade->condition = AmbienceCondition::Night;
    fade->fadeTime = 0.5f;
    lamp->SetActive(true);
    manager->SetActive(true);
    sunObject->SetActive(true);
    for (int i = 0; i < 5; ++i)
        Engine::Frame(1.0 / 60);

    // Whole engine frames: the fader switches its renderer, and the engine's update list
    // is compacted at the end of each frame.
    auto frame = [&](int i) {
        sky->TIME = static_cast<float>(i % 24); // day and night alternate; texts change length
        Engine::Frame(1.0 / 60);
    };
    for (int i = 0; i < 48; ++i)
        frame(i);
    const long before = engine::testing::AllocationCount();
    for (int i = 0; i < 1000; ++i)
        frame(i);
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0);
    EXPECT_FALSE(lamp->GetComponent<MeshRenderer>()->enabled()); // 15 h in the last frame
    Engine::Shutdown();
}
