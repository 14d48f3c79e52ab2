// The per-frame paths of the driver controls allocate nothing: a held lever drag, the brake
// handle and the screen slider watching a held finger. This executable counts every heap
// allocation, so it is kept apart from the other tests.
#include "CabFixture.h"

#include "controls/vSliderRam.h"
#include "engine/core/testing/CountingAllocator.h"
#include "engine/ui/ScreenTexture.h"

using namespace cabtest;

TEST_F(CabFixture, HeldLeverDragBrakeHandleAndSliderAllocateNothing) {
    GameObject* s = GameObject::Create("SpeedSlider");
    s->SetActive(false);
    auto* slider = s->AddComponent<vSliderRam>();
    for (auto* field : {&slider->SliderBG, &slider->SliderThumb, &slider->BrakeBtn}) {
        GameObject* t = GameObject::Create("Texture");
        t->transform()->setPosition({0.9f, 0.1f, 0});
        *field = Ref<ScreenTexture>(t->AddComponent<ScreenTexture>());
    }
    s->SetActive(true);

    const Vector2 at = On(lever->gameObject());
    Input::InjectTouchDown(0, at);
    Frame();
    Input::InjectTouchMove(0, {at.x, at.y + 0.2f * Screen::height()});
    Frame();
    ASSERT_TRUE(lever->dragging);
    const long before = engine::testing::AllocationCount();
    for (int i = 0; i < 300; ++i) {
        lever->Update();
        brake->Update();
        slider->Update();
    }
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0);
    EXPECT_GT(lever->rotationX, 20.0f) << "the drag was live";
}
