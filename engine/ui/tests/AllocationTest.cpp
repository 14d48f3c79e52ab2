// A steady frame of a busy UI (layout, drawing list, pointer events, a slider dragged by a
// finger, a GUI pass) must not touch the heap. This executable counts allocations through a
// replaced global allocator, so it is kept apart from the other UI tests.
#include "UITestTypes.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "engine/core/testing/CountingAllocator.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UIAllocation, SteadyFramesAllocateNothing) {
    uitest::ResetEngine();
    GameObject* canvas = uitest::MakeCanvas();
    for (int i = 0; i < 60; ++i) {
        GameObject* b = uitest::MakeElement(canvas, "Button", {0, 0}, {0, 0}, {80, 30},
                                            {50.0f + (i % 10) * 100, 50.0f + (i / 10) * 40});
        b->AddComponent<Button>();
        GameObject* l = uitest::MakeElement(b, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
        l->AddComponent<Text>()->text = "Label";
    }
    GameObject* s =
        uitest::MakeElement(canvas, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 20}, {0, 200});
    GameObject* fill = uitest::MakeElement(s, "Fill", {0, 0}, {0, 1}, {0, 0});
    auto* slider = s->AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill->GetComponent<RectTransform>());
    float last = 0;
    slider->onValueChanged.AddListener([&](const Value& v) {
        double d;
        if (v.asNumber(d)) last = static_cast<float>(d);
    });
    GameObject* fps = GameObject::Create("Fps");
    fps->AddComponent<ScreenText>()->text = "60.00 FPS";

    Input::InjectTouchDown(0, {640, 600});
    auto wiggle = [](int i) { Input::InjectTouchMove(0, {460.0f + (i % 360), 600}); };
    for (int i = 0; i < 400; ++i) { // warm-up: lists and strings reach their size
        wiggle(i);
        uitest::Frame();
    }
    const long before = engine::testing::AllocationCount();
    for (int i = 0; i < 300; ++i) {
        wiggle(i);
        uitest::Frame();
    }
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0)
        << "heap allocations during 300 steady frames";
    EXPECT_GT(last, 0.0f);
    Input::InjectTouchUp(0);
    uitest::Frame();
    Engine::Shutdown();
}
