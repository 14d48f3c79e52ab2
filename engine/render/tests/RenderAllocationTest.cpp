// Steady rendered frames must not touch the heap: this executable counts every allocation
// (it replaces the global allocator, so it is kept apart from the other render tests) while a
// scene with moving objects, instanced runs, a sky, fog and 2D texts is drawn offscreen.
#include "RenderTestFixture.h"

#include "engine/core/testing/CountingAllocator.h"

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
    long before = engine::testing::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        Engine::Frame(1.0 / 60.0);
        backend_->Present();
    }
    long during = engine::testing::AllocationCount() - before;
    Renderer::RemoveOverlay(id);
    EXPECT_EQ(during, 0) << "allocations in 120 rendered frames";
    EXPECT_GT(Renderer::stats().triangles, 1000);
}

} // namespace
