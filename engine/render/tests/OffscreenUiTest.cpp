// The UI toolkit's output drawn over a scene, compared with a golden image.
#include "RenderTestFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

using namespace rendertest;

namespace {

GameObject* UiChild(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                    Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->setAnchoredPosition(pos);
    rt->sizeDelta = size;
    return go;
}

/// A HUD-like canvas scaled from a 1280x800 layout, a filled bar, texts, a GUI label and a
/// 3D text, over a lit scene.
TEST_F(OffscreenRender, RetainedAndImmediateUiOverTheScene) {
    MakeCamera({0, 2, -6}, {0, 1, 0});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({40, -30, 0});
    sun->AddComponent<Light>();
    Place("models/terrain_tile", {0, 0, 0});
    GameObject* label = GameObject::Create("Label3D");
    label->transform()->setPosition({0, 1.5f, 2});
    auto* tm = label->AddComponent<TextMesh>();
    tm->text = "12";
    tm->anchor = TextAnchor::MiddleCenter;
    tm->color = {1, 0.9f, 0.2f, 1};
    tm->characterSize = 0.5f;

    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 800};
    GameObject* bar = UiChild(canvasGo, "Bar", {0, 1}, {200, -60}, {360, 40});
    auto* img = bar->AddComponent<Image>();
    img->color = {0.1f, 0.7f, 0.2f, 1};
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.6f;
    GameObject* dial = UiChild(canvasGo, "Dial", {1, 0}, {-120, 120}, {160, 160});
    auto* di = dial->AddComponent<Image>();
    di->color = {0.9f, 0.3f, 0.1f, 1};
    di->type = ImageType::Filled;
    di->fillMethod = FillMethod::Radial360;
    di->fillAmount = 0.7f;
    GameObject* speed = UiChild(canvasGo, "Speed", {0.5f, 1}, {0, -50}, {400, 80});
    auto* tx = speed->AddComponent<Text>();
    tx->text = "86 km/h";
    tx->fontSize = 56;
    tx->alignment = TextAnchor::MiddleCenter;
    tx->fontStyle = FontStyle::Bold;
    GameObject* gui = GameObject::Create("Gui");
    struct Hud : Behaviour {
        void OnGUI() override { GUI::Label({10, 170, 200, 24}, "XP 120  Stars 2"); }
    };
    gui->AddComponent<Hud>();
    ExpectMatchesGolden("ui_overlay");
}

} // namespace
