// The UI toolkit's output drawn over a scene, compared with a golden image.
#include "RenderTestFixture.h"

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

#include <algorithm>
#include <array>
#include <vector>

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

/// 3D texts out of the camera's view are not laid out or drawn; a long sign beside the view
/// still is while any part of it can show.
TEST_F(OffscreenRender, TextMeshesOutOfViewAreSkipped) {
    MakeCamera({0, 2, -6}, {0, 1, 0});
    GameObject* label = GameObject::Create("Sign");
    auto* tm = label->AddComponent<TextMesh>();
    tm->text = "Station 1";
    tm->anchor = TextAnchor::MiddleLeft;
    tm->characterSize = 0.5f;
    auto drawsWithLabelAt = [&](const Vector3& at) {
        label->transform()->setPosition(at);
        Engine::Frame(1.0 / 60.0);
        return Renderer::stats().drawCalls;
    };
    const int none = [&] {
        tm->color.a = 0; // an invisible text is never drawn
        int n = drawsWithLabelAt({0, 1, 0});
        tm->color.a = 1;
        return n;
    }();
    EXPECT_EQ(drawsWithLabelAt({0, 1, 0}), none + 1) << "in front of the camera";
    EXPECT_EQ(drawsWithLabelAt({0, 1, -20}), none) << "behind the camera";
    EXPECT_EQ(drawsWithLabelAt({60, 1, 0}), none) << "far to the side";
    // Anchored at its left end just outside the view's left edge, the text runs into the view.
    EXPECT_EQ(drawsWithLabelAt({-6.5f, 1, 0}), none + 1) << "starting outside, reaching in";
}

/// A 3D text whose font first needs a fallback character grows that font's atlas in the middle
/// of the world pass: the labels queued before it in the same frame draw the rows they were
/// laid out on, the same as in the next frame, not other glyphs' rows.
TEST_F(OffscreenRender, WorldTextsQueuedBeforeTheAtlasGrewFollowIt) {
    if (!Font::SystemFallback()) GTEST_SKIP() << "no fallback face (scripts/deps.sh installs one)";
    MakeCamera({0, 2, -6}, {0, 1, 0});
    auto label = [](const char* name, const char* text, float y) {
        auto* tm = GameObject::Create(name)->AddComponent<TextMesh>();
        // Its own name for the face, so no other test has grown this font's atlas yet.
        tm->font = "fonts/DejaVuSans.ttf";
        tm->text = text;
        tm->anchor = TextAnchor::MiddleCenter;
        tm->characterSize = 0.3f;
        tm->transform()->setPosition({0, y, 0});
        return tm;
    };
    label("Latin", "BRAKE", 1.5f); // queued first
    label("Chinese", "刹车", 0.5f);
    auto latinUvs = [] {
        std::vector<Vector2> uv;
        const auto verts = Renderer::worldVertices();
        for (size_t i = 0; i < std::min<size_t>(verts.size(), 5 * 6); ++i) // 5 glyphs
            uv.push_back(verts[i].uv);
        return uv;
    };
    Engine::Frame(1.0 / 60.0); // the atlas grows during this frame
    const auto grownMidFrame = latinUvs();
    Engine::Frame(1.0 / 60.0);
    const auto afterwards = latinUvs();
    ASSERT_EQ(grownMidFrame.size(), 30u);
    ASSERT_EQ(afterwards.size(), grownMidFrame.size());
    for (size_t i = 0; i < afterwards.size(); ++i) {
        EXPECT_NEAR(grownMidFrame[i].x, afterwards[i].x, 1e-6f) << "vertex " << i;
        EXPECT_NEAR(grownMidFrame[i].y, afterwards[i].y, 1e-6f) << "vertex " << i;
    }
}

/// A font's atlas is kept only on the GPU once drawn. A new GL context bakes it again from the
/// font file, and so does attaching a fallback face, which then changes it: the text reads the
/// same every time.
TEST_F(OffscreenRender, AFontAtlasKeptOnlyOnTheGpuIsBakedAgainWhenNeeded) {
    MakeCamera({0, 2, -6}, {0, 1, 0});
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto* tx = UiChild(canvasGo, "Line", {0.5f, 0.5f}, {0, 0}, {600, 120})->AddComponent<Text>();
    tx->text = "Caf\xC3\xA9 \xD0\x96 86";
    tx->fontSize = 56;
    tx->alignment = TextAnchor::MiddleCenter;
    // A name of its own: the font changes here, and other tests share the usual one.
    tx->font = "fonts/DejaVuSans-Bold.ttf";
    auto font = Assets::Load<Font>("fonts/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(font);
    const auto first = FramePixels("first.png");
    ASSERT_FALSE(first.empty());
    size_t inked = 0;
    for (size_t i = 0; i < first.size(); i += 4)
        inked += first[i] > 200 && first[i + 1] > 200 && first[i + 2] > 200;
    EXPECT_GT(inked, 2000u) << "the white text is in the picture";
    EXPECT_TRUE(font->atlas().pixels.empty()) << "only the GPU copy is kept";
    backend_.reset();
    backend_ = Engine::CreateVideoBackend();
    std::string error;
    ASSERT_TRUE(backend_->Open(width_, height_, true, error)) << error;
    EXPECT_EQ(FramePixels("again.png"), first);
    EXPECT_TRUE(font->atlas().pixels.empty()) << "let go again after the new upload";
    auto fallback = Font::SystemFallback();
    ASSERT_TRUE(fallback) << "scripts/deps.sh installs fonts-droid-fallback";
    ASSERT_TRUE(font->SetFallback(fallback, error)) << error;
    EXPECT_EQ(font->atlas().pixels.size(), size_t(font->atlas().width) * font->atlas().height);
    EXPECT_EQ(FramePixels("grown.png"), first);
    EXPECT_FALSE(font->atlas().pixels.empty()) << "a changing atlas keeps its pixels";
}
} // namespace

/// A picture the game downloads while it runs (a promotion icon) is drawn from its file: a file
/// that was missing shows once it is written, and one written over it, whether renamed over
/// the old one or rewritten in place, shows at the next frame.
TEST_F(OffscreenRender, PictureFileReplacedUnderTheSameNameShowsTheNewPicture) {
    MakeCamera({0, 2, -6}, {0, 1, 0});
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    const std::string file = dataFolder() / "AD0_I.png";
    GameObject* icon = UiChild(canvasGo, "Icon", {0.5f, 0.5f}, {0, 0}, {200, 120});
    icon->AddComponent<Image>()->sprite = file;

    auto write = [](const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px(8 * 8 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = 255;
        }
        std::string error;
        ASSERT_TRUE(Renderer::WritePng(path, px, 8, 8, error)) << error;
    };
    auto centre = [&]() {
        Engine::Frame(1.0 / 60.0);
        const std::string shot = dataFolder() / "shot.png";
        std::string error;
        EXPECT_TRUE(backend_->Screenshot(shot, error)) << error;
        int w, h, n;
        std::unique_ptr<unsigned char, void (*)(void*)> img(stbi_load(shot.c_str(), &w, &h, &n, 4),
                                                            stbi_image_free);
        if (!img) return std::array<int, 3>{-1, -1, -1};
        const unsigned char* p = img.get() + (static_cast<size_t>(h / 2) * w + w / 2) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > 24) return false;
        return true;
    };

    centre(); // drawn while the file does not exist yet: no picture, no crash
    write(file, 220, 30, 30);
    EXPECT_TRUE(near(centre(), {220, 30, 30})) << "the downloaded picture shows";
    EXPECT_TRUE(near(centre(), {220, 30, 30})) << "and stays";

    write(file + ".part", 30, 40, 220);
    std::filesystem::rename(file + ".part", file);
    EXPECT_TRUE(near(centre(), {30, 40, 220})) << "a picture renamed over it shows";

    write(file, 30, 200, 40);
    EXPECT_TRUE(near(centre(), {30, 200, 40})) << "a picture written in place shows";
}
