// The per-frame paths of the driver controls allocate nothing: a held lever drag, the brake
// handle and the screen slider watching a held finger. This executable counts every heap
// allocation, so it is kept apart from the other tests.
#include "CabFixture.h"

#include "controls/vSliderRam.h"
#include "engine/ui/ScreenTexture.h"

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long> g_allocations{0};

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    const long before = g_allocations.load();
    for (int i = 0; i < 300; ++i) {
        lever->Update();
        brake->Update();
        slider->Update();
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(lever->rotationX, 20.0f) << "the drag was live";
}
