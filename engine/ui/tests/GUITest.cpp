// The immediate GUI pass: coordinates, controls driven by the pointer, legacy screen textures
// and texts with their depth order and colour convention, automatic layout.
#include "UITestTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/GUI.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/ScreenTexture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
class Panel : public Behaviour {
  public:
    int clicks = 0;
    float level = 0.5f;
    bool started = false;
    bool guiBeforeStart = false;
    void Start() override { started = true; }
    void OnGUI() override {
        if (!started) guiBeforeStart = true;
        GUI::Label({10, 20, 100, 30}, "Speed");
        if (GUI::Button({0, 100, 100, 50}, "Go")) ++clicks;
        GUILayout::BeginArea({0, 200, 600, 400});
        GUILayout::BeginHorizontal();
        GUILayout::Label("Level", 200);
        level = GUILayout::HorizontalSlider(level, 0, 1);
        GUILayout::EndHorizontal();
        GUILayout::EndArea();
    }
};

const GUIDrawCommand* FindText(std::string_view text) {
    for (const GUIDrawCommand& c : GUI::Commands())
        if (c.kind == GUIDrawCommand::Kind::Text && c.text == text) return &c;
    return nullptr;
}

class GUITest : public ::testing::Test {
  protected:
    void SetUp() override { uitest::ResetEngine(1280, 800); }
    void TearDown() override { Engine::Shutdown(); }
};
} // namespace

ENGINE_REGISTER_TYPE_NAMED(UITestPanel, Panel, Behaviour) {}

TEST_F(GUITest, OnGUIDrawsAndControlsAnswerThePointer) {
    auto* panel = GameObject::Create("Debug")->AddComponent<Panel>();
    uitest::Frame();
    const GUIDrawCommand* label = FindText("Speed");
    ASSERT_NE(label, nullptr);
    // Top-left GUI space to bottom-left screen pixels.
    EXPECT_EQ(label->rect.x, 10);
    EXPECT_EQ(label->rect.y, 800 - 20 - 30);
    EXPECT_EQ(label->rect.width, 100);

    uitest::Tap({50, 800 - 125}); // GUI (50, 125): inside the button
    EXPECT_EQ(panel->clicks, 1);
    Input::InjectTouchDown(0, {50, 800 - 125});
    uitest::Frame();
    Input::InjectTouchMove(0, {400, 400}); // released off the button: no click
    uitest::Frame();
    Input::InjectTouchUp(0);
    uitest::Frame();
    EXPECT_EQ(panel->clicks, 1);

    // The layout row: a 200 px label, then a slider over the rest of the 600 px area.
    const GUIDrawCommand* row = FindText("Level");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rect.x, 0);
    EXPECT_EQ(row->rect.y, 800 - 200 - GUILayout::lineHeight);
    Input::InjectTouchDown(0, {205, 800 - 210}); // the slider's left end
    uitest::Frame();
    EXPECT_NEAR(panel->level, 0.0f, 1e-4f);
    Input::InjectTouchMove(0, {595, 800 - 210});
    uitest::Frame();
    EXPECT_NEAR(panel->level, 1.0f, 1e-4f);
    Input::InjectTouchUp(0);
    uitest::Frame();

    // One enabled during a frame's updates waits for its Start before its first GUI pass.
    class Enabler : public Behaviour {
      public:
        Panel* late = nullptr;
        void Update() override {
            if (late && !late->enabled()) late->setEnabled(true);
        }
    };
    auto* late = GameObject::Create("Late")->AddComponent<Panel>();
    late->setEnabled(false);
    GameObject::Create("Enabler")->AddComponent<Enabler>()->late = late;
    uitest::Frame(2);
    EXPECT_TRUE(late->started);
    EXPECT_FALSE(late->guiBeforeStart);

    // Inactive behaviours draw nothing.
    panel->gameObject()->SetActive(false);
    late->gameObject()->SetActive(false);
    uitest::Frame();
    EXPECT_EQ(FindText("Speed"), nullptr);
}

TEST_F(GUITest, ScreenTexturesAndTextsFollowTheirTransform) {
    GameObject* thumb = GameObject::Create("Thumb");
    thumb->transform()->setPosition({0.5f, 0.25f, 25});
    auto* tex = thumb->AddComponent<ScreenTexture>();
    tex->texture = "ui/thumb.png";
    tex->pixelInset = {-10, -5, 20, 10};
    tex->color = {0.5f, 0.25f, 0.5f, 0.5f};
    GameObject* label = GameObject::Create("Value");
    label->transform()->setPosition({0.1f, 0.9f, 1});
    auto* txt = label->AddComponent<ScreenText>();
    txt->text = "42";
    txt->pixelOffset = {4, -2};
    uitest::Frame();

    const Rect r = tex->GetScreenRect();
    EXPECT_EQ(r.x, 630);
    EXPECT_EQ(r.y, 195);
    EXPECT_TRUE(tex->HitTest({635, 200}));
    EXPECT_FALSE(tex->HitTest({625, 200}));
    EXPECT_EQ(tex->drawColor(), (Color{1, 0.5f, 1, 1}));

    // The text (z 1) is drawn before the texture (z 25).
    auto cmds = GUI::Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].text, "42");
    EXPECT_EQ(cmds[0].rect.x, 128 + 4);
    EXPECT_EQ(cmds[0].rect.y, 720 - 2);
    EXPECT_EQ(cmds[1].kind, GUIDrawCommand::Kind::Texture);
    EXPECT_EQ(cmds[1].texture, "ui/thumb.png");

    thumb->transform()->setPosition({0.5f, 0.25f, 0});
    uitest::Frame();
    EXPECT_EQ(GUI::Commands()[0].kind, GUIDrawCommand::Kind::Texture);
    tex->setEnabled(false);
    uitest::Frame();
    EXPECT_EQ(GUI::Commands().size(), 1u);
}
