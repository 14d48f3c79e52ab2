// Buttons and their bound calls, sliders dragged by a finger, toggles, dropdowns, and a UI
// built from a scene file.
#include "UITestTypes.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::Probe;
using J = std::vector<std::string>;

namespace {
// Drives the controls as a player would. Each fixture test builds elements under the canvas made
// in SetUp, injects taps or touches in screen pixels, and runs frames so the controls react.
// Results are read from two sides: bound calls write into the Probe on the Target object, while
// lambda listeners count or collect what an event passes along. Coordinates rely on a 1280x800
// screen, so an element anchored at the middle sits at (640, 400). The last test starts and stops
// the engine itself, because its scene file needs a content folder set at start.
class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        uitest::ResetEngine();
        canvas = MakeCanvas();
        target = GameObject::Create("Target");
        probe = target->AddComponent<Probe>();
    }
    void TearDown() override { Engine::Shutdown(); }
    GameObject* canvas = nullptr;
    GameObject* target = nullptr;
    Probe* probe = nullptr;
};

// The argument is moved into the call first and tested there, since arg is moved-from by then.
// Leaving arg out gives a None value, so hasArgument ends up false even with hasArg at its default
// of true.
UICall Bind(Object* target, std::string method, Value arg = {}, bool hasArg = true) {
    UICall c;
    c.target = Ref<Object>(target);
    c.method = std::move(method);
    c.argument = std::move(arg);
    c.hasArgument = hasArg && !c.argument.isNone();
    return c;
}

/// A horizontal slider 200 units wide at the screen centre with a fill and a handle.
Slider* MakeSlider(GameObject* canvas) {
    GameObject* s = MakeElement(canvas, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20});
    GameObject* fillArea = MakeElement(s, "FillArea", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    // Both anchors start at x 0 with no width, so the fill is empty until the slider moves
    // anchorMax.x along the fill area.
    GameObject* fill = MakeElement(fillArea, "Fill", {0, 0}, {0, 1}, {0, 0});
    GameObject* handleArea = MakeElement(s, "HandleArea", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    // The handle's two x anchors coincide, so its width stays at 20 units while the slider shifts
    // the anchors along the handle area.
    GameObject* handle = MakeElement(handleArea, "Handle", {0, 0}, {0, 1}, {20, 0});
    auto* slider = s->AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill->GetComponent<RectTransform>());
    slider->handleRect = Ref<RectTransform>(handle->GetComponent<RectTransform>());
    return slider;
}
} // namespace

TEST_F(ControlsTest, ButtonBindingsReachMethodsWithTheirArguments) {
    GameObject* b = MakeElement(canvas, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80});
    auto* button = b->AddComponent<Button>();
    GameObject* panel = GameObject::Create("Panel");
    // The bindings cover several ways to name a receiver: an object whose component has the
    // method, the same with the registered type name in front, a component directly, and a method
    // of the GameObject itself. The broken one sits in the middle so that the calls after it prove
    // the list goes on.
    button->onClick.calls = {
        Bind(target, "TakeInt", 7),
        Bind(target, "UITestProbe.TakeString", std::string("hello")),
        Bind(probe, "TakeFloat", 2.5f),
        Bind(target, "NoSuchMethod"), // logged once, the others still run
        Bind(panel, "SetActive", false),
        Bind(target, "Hit", {}, false),
    };
    int logged = 0;
    // The filter on level and method name keeps unrelated log lines out of the count. The id must
    // be kept, because the lambda refers to locals of this test and has to be removed before they
    // go out of scope.
    const int id = Log::AddListener([&](LogLevel l, std::string_view line) {
        if (l == LogLevel::Error && line.find("NoSuchMethod") != std::string_view::npos) ++logged;
    });
    int listened = 0;
    button->onClick.AddListener([&](const Value&) { ++listened; });

    uitest::Tap({640, 400});
    EXPECT_EQ(probe->intValue, 7);
    EXPECT_EQ(probe->stringValue, "hello");
    EXPECT_EQ(probe->floatValue, 2.5f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(logged, 1);

    // Press() is the same as a tap ...
    button->Press();
    EXPECT_EQ(listened, 2);
    EXPECT_EQ(logged, 1) << "a broken binding is reported once";
    // ... and does nothing on a control the player could not use.
    button->interactable = false;
    button->Press();
    uitest::Tap({640, 400});
    // Interactable is restored before the object goes inactive, so the last Press() is refused for
    // inactivity alone. The count staying at 2 covers all three refused attempts.
    button->interactable = true;
    b->SetActive(false);
    button->Press();
    EXPECT_EQ(listened, 2);
    Log::RemoveListener(id);
}

TEST_F(ControlsTest, SliderFollowsTheFingerAndReportsItsValue) {
    Slider* slider = MakeSlider(canvas);
    // With no argument in the binding, the event hands its own value to TakeFloat, which is how
    // the probe comes to hold 0.25 below.
    slider->onValueChanged.calls = {Bind(target, "TakeFloat", {}, false)}; // the value itself
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](const Value& v) {
        double d = 0;
        v.asNumber(d);
        seen.push_back(static_cast<float>(d));
    });
    uitest::Frame();

    // The track runs from x 540 to 740 (the handle area is the slider's own rectangle).
    Input::InjectTouchDown(0, {590, 400});
    uitest::Frame();
    // The touch lands clear of the handle, which spans 530 to 550 at value 0, so the slider jumps
    // to the finger: (590 - 540) / 200 = 0.25.
    EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
    EXPECT_NEAR(probe->floatValue, 0.25f, 1e-4f);
    auto* handle = slider->handleRect.get();
    EXPECT_NEAR(handle->anchorMin.x, 0.25f, 1e-4f);
    EXPECT_NEAR(slider->fillRect->anchorMax.x, 0.25f, 1e-4f);
    EXPECT_NEAR(handle->ScreenCenter().x, 590, 0.01f);

    Input::InjectTouchMove(0, {690, 405}); // a drag starts at once on a slider
    uitest::Frame();
    EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
    Input::InjectTouchMove(0, {900, 405}); // beyond the end: clamped
    // Unclamped, x 900 would give (900 - 540) / 200 = 1.8.
    uitest::Frame();
    EXPECT_EQ(slider->value, 1.0f);
    Input::InjectTouchUp(0);
    uitest::Frame();
    // Three entries for three changes: lifting the finger reports nothing further.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));

    // Grabbing the handle off-centre keeps the offset: no jump, then it moves with the finger.
    Input::InjectTouchDown(0, {735, 400}); // handle centre is at 740
    uitest::Frame();
    EXPECT_EQ(slider->value, 1.0f);
    Input::InjectTouchMove(0, {655, 400});
    uitest::Frame();
    // The grab was 5 pixels left of the handle's centre, so a finger at 655 puts the centre at
    // 660, and (660 - 540) / 200 = 0.6. Without the kept offset the result would be 0.575.
    EXPECT_NEAR(slider->value, 0.6f, 1e-4f);
    Input::InjectTouchUp(0);
    uitest::Frame();

    // Whole numbers, range, and direct writes show without notifying.
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->value, 3.0f);
    // Empties the record after SetValue, so that the check below sees just what the direct write
    // causes.
    seen.clear();
    slider->value = 5;
    uitest::Frame();
    // The frame places the handle from the stored value: 5 of a range of 10 is 0.5.
    EXPECT_NEAR(handle->anchorMin.x, 0.5f, 1e-4f);
    EXPECT_TRUE(seen.empty());
    slider->interactable = false;
    // On a live slider this point would give 9.75, rounded to 10, so a value still at 5 shows that
    // the tap was refused.
    uitest::Tap({735, 400});
    EXPECT_EQ(slider->value, 5.0f);
}

TEST_F(ControlsTest, ToggleFlipsAndShowsItsCheckmark) {
    GameObject* t = MakeElement(canvas, "Toggle", {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60});
    GameObject* check = MakeElement(t, "Check", {0, 0}, {1, 1}, {0, 0});
    auto* toggle = t->AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(check->GetComponent<Image>());
    std::vector<bool> seen;
    // Comparing with Value(true) records anything other than a true boolean as false.
    toggle->onValueChanged.AddListener([&](const Value& v) { seen.push_back(v == Value(true)); });
    uitest::Frame();
    // The toggle starts off, and by the end of the first frame it has switched off the checkmark's
    // Image, which was enabled when made.
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());
    uitest::Tap({640, 400});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->GetComponent<Image>()->enabled());
    // Press() flips the state back, so the listener sees true from the tap and then false.
    toggle->Press();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, DropdownOpensChoosesAndCloses) {
    GameObject* d = MakeElement(canvas, "Language", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 40});
    GameObject* caption = MakeElement(d, "Caption", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    auto* dd = d->AddComponent<Dropdown>();
    dd->options = {"English", "French", "German"};
    dd->captionText = Ref<Text>(caption->AddComponent<Text>());
    // Options and caption were assigned as plain fields, so the caption is brought up to date by
    // hand; value 0 selects "English".
    dd->RefreshShownValue();
    std::vector<int> seen;
    dd->onValueChanged.AddListener([&](const Value& v) {
        // Starting from -1 makes a value that is not a number show up as an index no option has.
        double x = -1;
        v.asNumber(x);
        seen.push_back(static_cast<int>(x));
    });
    EXPECT_EQ(dd->captionText->text, "English");

    uitest::Tap({640, 400});
    ASSERT_TRUE(dd->IsExpanded());
    // Items are numbered from zero, so Item1 is the second option, "French". The list is looked up
    // after the tap because opening the dropdown is what puts it in the hierarchy.
    Transform* item1 = d->transform()->Find("DropdownList/Item1");
    ASSERT_NE(item1, nullptr);
    // Items hang below the dropdown, 30 units each.
    const Vector2 at = item1->gameObject()->GetComponent<RectTransform>()->ScreenCenter();
    // The dropdown is 40 high around y 400, so its bottom edge is at 380. One whole item and half
    // of the next lie above this centre, which gives 335.
    EXPECT_NEAR(at.y, 380 - 30 - 15, 0.01f);
    uitest::Tap(at);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value, 1);
    EXPECT_EQ(dd->captionText->text, "French");
    EXPECT_EQ(seen, (std::vector<int>{1}));

    // A tap outside the open list closes it without a choice.
    dd->Press();
    uitest::Frame();
    ASSERT_TRUE(dd->IsExpanded());
    uitest::Tap({100, 700});
    EXPECT_FALSE(dd->IsExpanded());
    // Still a single entry: neither reopening nor dismissing the list counts as a change.
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(ControlsFromContent, SceneFileBuildsBindingsAndValues) {
    // Declared first so that the folders outlive the engine, which is shut down before they are
    // destroyed at the end of the test.
    const enginetest::TempFolder content("ui-content"), data("ui-tests");
    const std::string dir = content.str();
    std::filesystem::create_directories(dir + "/scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadScene reads it.
    std::ofstream(dir + "/scenes/UITest.scene.json") << R"({"objects": [
      {"name": "Target", "components": [{"type": "UITestProbe"}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"},
         {"type": "Canvas", "fields": {"uiScaleMode": 1, "referenceResolution": [640, 400]}}],
       "children": [
         {"name": "Play", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [100, 50], "anchoredPosition": [0, -100]}},
            {"type": "Image", "fields": {"sprite": "ui/play.png"}},
            {"type": "Button", "fields": {"onClick": [[{"ref": "Target"}, "TakeInt", 12],
                                                      [{"ref": "Target"}, "TakeString", "play"]]}}]},
         {"name": "Throttle", "components": [
            {"type": "RectTransform"}, {"type": "Image"},
            {"type": "Slider", "fields": {"minValue": 0, "maxValue": 4, "value": 3,
                 "onValueChanged": [[{"ref": "Target"}, "TakeFloat"]]}}]}]}]})";
    EngineConfig cfg;
    cfg.contentDir = dir;
    cfg.dataDir = data.str();
    Engine::Init(cfg);
    // The journal is static and this test skips ResetEngine, so entries from earlier tests are
    // cleared here.
    Probe::journal.clear();
    SceneManager::SetBuildList({{"UITest", "scenes/UITest.scene.json"}});
    SceneManager::LoadScene("UITest");
    uitest::Frame();
    // Stops on a load error before the lookups below dereference objects that would not exist.
    ASSERT_EQ(SceneManager::lastError(), "");

    GameObject* play = GameObject::Find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    // Scale 2: the button is 200x100 pixels, 200 pixels below the centre.
    const Rect r = play->GetComponent<RectTransform>()->ScreenRect();
    // In pixels the centre is (640, 400 - 200) and the size 200x100, so the corner is at (540,
    // 150).
    EXPECT_EQ(r.x, 540);
    EXPECT_EQ(r.y, 150);
    EXPECT_EQ(r.width, 200);
    uitest::Tap(play->GetComponent<RectTransform>()->ScreenCenter());
    auto* probe = GameObject::Find("Target")->GetComponent<Probe>();
    EXPECT_EQ(probe->intValue, 12);
    EXPECT_EQ(probe->stringValue, "play");
    // The value from the file is in place without a change call while loading.
    auto* slider = GameObject::Find("Canvas/Throttle")->GetComponent<Slider>();
    EXPECT_EQ(slider->value, 3.0f);
    // TakeFloat is bound to the slider's event and would have stored 3 here if loading had raised
    // it.
    EXPECT_EQ(probe->floatValue, 0.0f);
    Engine::Shutdown();
}
