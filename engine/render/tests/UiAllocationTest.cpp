// Steady frames of the UI drawn over a scene allocate nothing either: canvases scaled from a
// reference resolution, filled and sliced images, texts, 3D texts and immediate GUI labels.
#include "RenderTestFixture.h"

#include "engine/core/testing/CountingAllocator.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

using namespace rendertest;

namespace {

// Adds an immediate-mode label to the measured frames, next to the canvas elements and the 3D
// text.
class Hud : public Behaviour {
  public:
    void OnGUI() override { GUI::Label({10, 10, 200, 24}, "XP 120"); }
};

// Both anchors get the same point, given as a share of the parent, and the new object is returned
// so that the caller can add the component that draws.
GameObject* Element(GameObject* parent, const char* name, Vector2 anchor, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    return go;
}

TEST_F(OffscreenRender, SteadyUiFramesAllocateNothing) {
    MakeCamera({0, 2, -6}, {0, 1, 0});
    Place("models/terrain_tile", {0, 0, 0});
    GameObject* label = GameObject::Create("Label3D");
    label->transform()->setPosition({0, 1.5f, 2});
    label->AddComponent<TextMesh>()->text = "12";
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 800};
    auto* bar = Element(canvasGo, "Bar", {0.2f, 0.9f}, {300, 40})->AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Radial360;
    bar->fillAmount = 0.4f;
    auto* panel = Element(canvasGo, "Panel", {0.8f, 0.9f}, {300, 80})->AddComponent<Image>();
    panel->sprite = "ui/panel";
    panel->type = ImageType::Sliced;
    panel->border = {16, 16, 16, 16};
    auto* text = Element(canvasGo, "Speed", {0.5f, 0.5f}, {400, 100})->AddComponent<Text>();
    text->text = "86 km/h and a longer line that wraps";
    text->fontSize = 40;
    GameObject::Create("Gui")->AddComponent<Hud>();
    // Warm-up: whatever is created or grown on first use during these 30 frames falls before the
    // count is taken, so the test judges the steady state only.
    for (int i = 0; i < 30; ++i) {
        Engine::Frame(1.0 / 60.0);
        backend_->Present();
    }
    // Only the difference from this value matters, so the allocations of the scene setup above do
    // not count.
    long before = engine::testing::AllocationCount();
    for (int i = 0; i < 60; ++i) {
        Engine::Frame(1.0 / 60.0);
        backend_->Present();
    }
    // The limit is exactly zero, with no allowance: a single allocation repeated in each frame
    // would show up here as 60.
    EXPECT_EQ(engine::testing::AllocationCount() - before, 0) << "allocations in 60 frames with UI";
}

} // namespace
