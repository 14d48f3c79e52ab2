// Steady rendered frames must not touch the heap: this executable counts every allocation
// (it replaces the global allocator, so it is kept apart from the other render tests) while a
// scene with moving objects, instanced runs, a sky, fog and 2D texts is drawn offscreen.
#include "CountingAllocator.h"
#include "RenderTestFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

std::atomic<long> g_allocations{0};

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

using namespace rendertest;

namespace {

class Spinner : public Behaviour {
  public:
    void Update() override { transform()->Rotate({0, 90 * 0.016f, 0}); }
};

TEST_F(OffscreenRender, SteadyFramesAllocateNothing) {
    MakeCamera({0, 4, -12}, {0, 1, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({45, 20, 0});
    sun->AddComponent<Light>();
    Place("models/terrain_tile", {0, -0.6f, 0});
    for (int i = 0; i < 20; ++i)
        Place("models/track_straight", {0, 0, -50.0f + i * 10});
    for (int i = 0; i < 6; ++i)
        Place("models/tree", {-6.0f - i, -0.6f, i * 6.0f})->AddComponent<Spinner>();
    Place("models/train2_engine", {0, 0, 0})->AddComponent<Spinner>();
    RenderSettings::fog = true;
    int id = Renderer::AddOverlay([] {
        Draw2D::Rect({10, 10, 100, 20}, {0, 0, 0, 0.5f});
        Draw2D::Text("Speed 42 km/h", {10, 10, 200, 20}, 16, Color::white());
    });
    for (int i = 0; i < 30; ++i) { // warm-up: uploads, caches, vector capacities
        Engine::Frame(1.0 / 60.0);
        backend_->Present();
    }
    long before = g_allocations.load();
    for (int i = 0; i < 120; ++i) {
        Engine::Frame(1.0 / 60.0);
        backend_->Present();
    }
    long during = g_allocations.load() - before;
    Renderer::RemoveOverlay(id);
    EXPECT_EQ(during, 0) << "allocations in 120 rendered frames";
    EXPECT_GT(Renderer::stats().triangles, 1000);
}

} // namespace
