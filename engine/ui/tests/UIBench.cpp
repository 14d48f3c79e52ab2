// Cost of the per-frame UI work on a HUD-sized tree: layout and drawing-list rebuild, a
// pointer ray cast, and a whole frame with a finger dragging a slider.
#include "UITestTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
/// `n` buttons with labels in nested panels of ten, plus a slider.
void BuildHud(int n) {
    uitest::ResetEngine();
    GameObject* canvas = uitest::MakeCanvas();
    GameObject* panel = nullptr;
    for (int i = 0; i < n; ++i) {
        // A new panel starts at i = 0, 10, 20 and so on, so the first pass creates a panel before
        // a button needs one. Integer division gives the row: button 13 goes into the panel at y =
        // 20 + 45 = 65, at x = 60 + 3 * 120 = 420.
        if (i % 10 == 0)
            panel = uitest::MakeElement(canvas, "Panel", {0, 0}, {1, 0}, {0, 40},
                                        {0, 20.0f + (i / 10) * 45});
        GameObject* b = uitest::MakeElement(panel, "Button", {0, 0}, {0, 1}, {100, 0},
                                            {60.0f + (i % 10) * 120, 0});
        b->AddComponent<Button>();
        GameObject* l = uitest::MakeElement(b, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
        l->AddComponent<Text>()->text = "Label";
    }
    GameObject* s =
        uitest::MakeElement(canvas, "Slider", {0.5f, 1}, {0.5f, 1}, {400, 20}, {0, -50});
    s->AddComponent<Slider>();
}
} // namespace

static void BM_LayoutAndDrawList(benchmark::State& st) {
    BuildHud(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        UIDrawList::Rebuild();
        benchmark::DoNotOptimize(UIDrawList::Items().data());
    }
    // The item count is that of the last rebuild and has to be read before Shutdown. The HUD is
    // not changed between iterations, so one count stands for them all.
    st.SetItemsProcessed(st.iterations() * static_cast<long>(UIDrawList::Items().size()));
    Engine::Shutdown();
}
BENCHMARK(BM_LayoutAndDrawList)->Arg(50)->Arg(200);

static void BM_Raycast(benchmark::State& st) {
    BuildHud(static_cast<int>(st.range(0)));
    // Built once outside the timed loop, so the loop measures the ray cast alone.
    UIDrawList::Rebuild();
    for (auto _ : st)
        benchmark::DoNotOptimize(EventSystem::RaycastUI({5, 795}));
    Engine::Shutdown();
}
BENCHMARK(BM_Raycast)->Arg(50)->Arg(200);

static void BM_FrameWithDrag(benchmark::State& st) {
    BuildHud(static_cast<int>(st.range(0)));
    // The slider is anchored 50 below the top centre of the 1280 x 800 screen, which is 640, 750.
    // The frame that follows takes in the press before timing starts.
    Input::InjectTouchDown(0, {640, 750});
    uitest::Frame();
    int i = 0;
    for (auto _ : st) {
        // x runs from 460 to 819 and wraps, so the finger moves in each timed frame.
        Input::InjectTouchMove(0, {460.0f + (i++ % 360), 750});
        Engine::Frame(1.0 / 60);
    }
    Engine::Shutdown();
}
BENCHMARK(BM_FrameWithDrag)->Arg(50)->Arg(200);
BENCHMARK_MAIN();
