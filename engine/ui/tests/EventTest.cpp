// Pointer events: the topmost element gets them, they bubble to the nearest handler, inactive
// and disabled elements take no part, and clicks need press and release on the same control.
#include "UITestTypes.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::Probe;
using J = std::vector<std::string>;

namespace {
// Checks pointer routing through a shared journal: each Probe appends its object's name and the
// event it received to Probe::journal, and the tests compare the whole list, so order, missing
// events and extra events all count. Touches are injected first and take effect when a frame runs,
// which is why injections and frames alternate. The journal is static, so a test that checks a
// second gesture either clears it or expects the entries to accumulate. Elements are placed around
// the centre of a 1280x800 screen at (640, 400).
class EventTest : public ::testing::Test {
  protected:
    void SetUp() override { uitest::ResetEngine(); }
    void TearDown() override { Engine::Shutdown(); }
    // Anchors the element at its parent's centre, so pos is an offset from there. A pos of (-300,
    // 0) on the full-screen canvas puts the centre at x 340.
    GameObject* ProbeElement(GameObject* parent, const char* name, Vector2 size = {200, 100},
                             Vector2 pos = {0, 0}) {
        GameObject* g = MakeElement(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
        g->AddComponent<Probe>();
        return g;
    }
};
} // namespace

TEST_F(EventTest, TopmostElementGetsTheTap) {
    GameObject* cv = MakeCanvas();
    ProbeElement(cv, "A");
    ProbeElement(cv, "B"); // later sibling: drawn over A
    uitest::Tap({640, 400});
    // A touch has no resting hover, so lifting the finger also ends with Exit. A appears nowhere,
    // although the same point lies inside it.
    EXPECT_EQ(Probe::journal, (J{"B.Enter", "B.Down", "B.Up", "B.Click", "B.Exit"}));

    // A canvas with a higher sorting order is on top, whatever the creation order.
    Probe::journal.clear();
    GameObject* top = MakeCanvas("Top", 5);
    ProbeElement(top, "C");
    // The older canvas is raised too, but 1 is still below 5, so C must win by comparing the two
    // orders and not just by having one set.
    cv->GetComponent<Canvas>()->sortingOrder = 1;
    uitest::Tap({640, 400});
    EXPECT_EQ(Probe::journal, (J{"C.Enter", "C.Down", "C.Up", "C.Click", "C.Exit"}));
}

// Uses no fixture, because each case needs an engine of its own and the loop starts and stops it.
TEST(Events, InactiveDisabledAndNonTargetElementsAreIgnored) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each receives both B and its canvas and changes the one its case is about.
        void (*apply)(GameObject* b, GameObject* overCanvas);
    };
    const Case cases[] = {
        {"object inactive", [](GameObject* b, GameObject*) { b->SetActive(false); }},
        {"image disabled",
         [](GameObject* b, GameObject*) { b->GetComponent<Image>()->setEnabled(false); }},
        {"not a raycast target",
         [](GameObject* b, GameObject*) { b->GetComponent<Image>()->raycastTarget = false; }},
        {"canvas without ray casts",
         [](GameObject*, GameObject* c) { c->GetComponent<Canvas>()->raycasts = false; }},
        {"canvas disabled",
         [](GameObject*, GameObject* c) { c->GetComponent<Canvas>()->setEnabled(false); }},
        {"probe disabled",
         [](GameObject* b, GameObject*) {
             // B still catches the ray, but with no live handler the tap reaches nothing.
             b->GetComponent<Probe>()->setEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        uitest::ResetEngine();
        GameObject* base = MakeCanvas("Base", 0);
        MakeElement(base, "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100})->AddComponent<Probe>();
        // Order 10 against 0 puts B over A at the same place, so before the case is applied B
        // would be the one to take the tap.
        GameObject* over = MakeCanvas("Over", 10);
        GameObject* b = MakeElement(over, "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
        b->AddComponent<Probe>();
        c.apply(b, over);
        uitest::Tap({640, 400});
        // Five cases take B out of the ray cast, so A behind it gets the full sequence. With the
        // probe disabled, B's Image still stops the ray and A must not be reached, so nothing is
        // recorded.
        const J expected = std::string(c.what) == "probe disabled"
                               ? J{}
                               : J{"A.Enter", "A.Down", "A.Up", "A.Click", "A.Exit"};
        EXPECT_EQ(Probe::journal, expected) << c.what;
        Engine::Shutdown();
    }
}

// The same tap is made twice on the same label. What changes in between is whether the label has a
// handler of its own, and that decides where down, up and click end up.
TEST_F(EventTest, EventsBubbleToTheNearestHandler) {
    GameObject* cv = MakeCanvas();
    GameObject* button = ProbeElement(cv, "Button");
    // The label covers the button and carries a behaviour without pointer hooks.
    GameObject* label = MakeElement(button, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    label->AddComponent<Text>()->text = "Go";
    label->AddComponent<uitest::Passive>();
    uitest::Tap({640, 400});
    EXPECT_EQ(Probe::journal,
              (J{"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit"}));

    // A handler on the child takes down, up and click; enter and exit go up the chain.
    Probe::journal.clear();
    // From here the label is the nearest handler. The button loses Down, Up and Click but keeps
    // Enter and Exit, which run from the child to its parent.
    label->AddComponent<Probe>();
    uitest::Tap({640, 400});
    EXPECT_EQ(Probe::journal, (J{"Label.Enter", "Button.Enter", "Label.Down", "Label.Up",
                                 "Label.Click", "Label.Exit", "Button.Exit"}));
}

TEST_F(EventTest, ReleaseElsewhereCancelsTheClickAndHoverFollowsTheFinger) {
    GameObject* cv = MakeCanvas();
    // A spans x 240 to 440 and B spans 840 to 1040, leaving a gap around 640 where the finger is
    // over neither.
    ProbeElement(cv, "A", {200, 100}, {-300, 0});
    ProbeElement(cv, "B", {200, 100}, {300, 0});
    Input::InjectTouchDown(0, {340, 400});
    uitest::Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    Input::InjectTouchMove(0, {640, 400}); // empty space
    uitest::Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    Input::InjectTouchMove(0, {940, 400});
    uitest::Frame();
    Input::InjectTouchUp(0);
    uitest::Frame();
    // Enter and Exit follow the finger, while Up goes to A, where the press began, even though the
    // finger lifts over B. No Click appears on either, and B gets no Up since it was never
    // pressed.
    EXPECT_EQ(Probe::journal, (J{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up", "B.Exit"}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(EventTest, TwoFingersPressTwoControls) {
    GameObject* cv = MakeCanvas();
    ProbeElement(cv, "A", {200, 100}, {-300, 0});
    ProbeElement(cv, "B", {200, 100}, {300, 0});
    Input::InjectTouchDown(0, {340, 400});
    Input::InjectTouchDown(1, {940, 400});
    uitest::Frame();
    // The argument is the finger's id, the same number given to InjectTouchDown; each finger keeps
    // its own pressed object.
    EXPECT_EQ(EventSystem::PressedObject(0)->name, "A");
    EXPECT_EQ(EventSystem::PressedObject(1)->name, "B");
    Input::InjectTouchUp(1);
    uitest::Frame();
    // Lifting finger 1 completes the click on B and leaves A's press untouched, so the journal has
    // no A.Up yet.
    EXPECT_EQ(Probe::journal,
              (J{"A.Enter", "A.Down", "B.Enter", "B.Down", "B.Up", "B.Click", "B.Exit"}));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    Input::InjectTouchUp(0);
    uitest::Frame();
}

TEST_F(EventTest, EventTriggerBindsPressAndReleaseOfAHeldControl) {
    GameObject* cv = MakeCanvas();
    GameObject* brake = MakeElement(cv, "Brake", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    // The receiver is an ordinary object outside the canvas, so the probe can change through the
    // trigger's bindings but not through pointer events of its own.
    GameObject* target = GameObject::Create("GameManager");
    auto* probe = target->AddComponent<Probe>();
    auto* trigger = brake->AddComponent<EventTrigger>();
    UICall down;
    down.target = Ref<Object>(target);
    down.method = "TakeInt";
    down.argument = 1;
    down.hasArgument = true;
    // Copies target, method and flag from the press binding, so the two calls differ just in the
    // argument: 1 for press, 2 for release.
    UICall up = down;
    up.argument = 2;
    trigger->pointerDown.calls = {down};
    trigger->pointerUp.calls = {up};

    Input::InjectTouchDown(0, {640, 400});
    uitest::Frame();
    EXPECT_EQ(probe->intValue, 1);
    Input::InjectTouchMove(0, {100, 100}); // the finger slides off while held
    uitest::Frame();
    // Sliding off is not a release: a value of 2 here would mean that the held control had let go
    // too early.
    EXPECT_EQ(probe->intValue, 1);
    Input::InjectTouchUp(0);
    uitest::Frame();
    EXPECT_EQ(probe->intValue, 2) << "the release reaches the pressed control wherever it lifts";

    // Keyboard shortcuts and scripts use the registered methods.
    trigger->PointerDown();
    EXPECT_EQ(probe->intValue, 1);
    brake->SetActive(false);
    trigger->PointerUp();
    EXPECT_EQ(probe->intValue, 1);
}

TEST_F(EventTest, CanvasGroupFadesBlocksAndLocksItsSubtree) {
    GameObject* cv = MakeCanvas();
    // Made before the panel and at the same place as the Ok button, so it receives a tap only when
    // the panel's subtree lets it through.
    ProbeElement(cv, "Below");
    GameObject* panel = MakeElement(cv, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    GameObject* b = MakeElement(panel, "Ok", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&](const Value&) { ++clicks; });
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    uitest::Frame();
    UIDrawList::Rebuild(); // between frames the list is empty until rebuilt
    // A start value of -1 makes the check fail if the button is missing from the draw list.
    float drawnAlpha = -1;
    for (const UIDrawItem& it : UIDrawList::Items())
        if (it.graphic->gameObject() == b) drawnAlpha = it.color.a;
    // The Image's own opaque alpha is multiplied by the group's 0.5.
    EXPECT_FLOAT_EQ(drawnAlpha, 0.5f);

    group->interactable = false; // still catches the tap, but the button does nothing
    uitest::Tap({640, 400});
    EXPECT_EQ(clicks, 0);
    // An empty journal shows that the locked button still absorbed the tap and did not pass it to
    // Below.
    EXPECT_TRUE(Probe::journal.empty());
    // The group is still not interactable here; blocking is a separate switch, and it alone
    // decides whether the ray stops at the panel.
    group->blocksRaycasts = false; // the tap goes through to what lies below
    uitest::Tap({640, 400});
    EXPECT_EQ(Probe::journal,
              (J{"Below.Enter", "Below.Down", "Below.Up", "Below.Click", "Below.Exit"}));
    group->interactable = group->blocksRaycasts = true;
    uitest::Tap({640, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, TheMouseHoversOnlyWhenItMoves) {
    GameObject* cv = MakeCanvas();
    // An element under the pointer's resting place (0, 0) gets nothing until the mouse moves.
    MakeElement(cv, "Corner", {0, 0}, {0, 0}, {100, 100}, {50, 50})->AddComponent<Probe>();
    uitest::Frame(3);
    EXPECT_TRUE(Probe::journal.empty());
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    Input::InjectPointer({20, 20});
    uitest::Frame();
    // Moving the mouse gives hover events without a press, so Enter stands alone, with no Down
    // after it.
    EXPECT_EQ(Probe::journal, (J{"Corner.Enter"}));
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    Input::InjectPointer({400, 400});
    uitest::Frame();
    EXPECT_EQ(Probe::journal, (J{"Corner.Enter", "Corner.Exit"}));
}

TEST_F(EventTest, WorldSpaceCanvasIsHitThroughTheCamera) {
    GameObject* camObj = GameObject::Create("Cam");
    camObj->AddComponent<Camera>();
    GameObject* cv = MakeCanvas("Sign");
    cv->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    cv->transform()->setPosition({0, 0, 10});
    // On a world canvas these are world units and not pixels: a 4x4 sign 10 units along z from the
    // origin.
    cv->GetComponent<RectTransform>()->sizeDelta = {4, 4};
    ProbeElement(cv, "Board", {2, 2});
    uitest::Frame();
    EXPECT_EQ(cv->transform()->position(), (Vector3{0, 0, 10})) << "world canvases keep their pose";
    // The board is centred in front of the camera, so its middle projects to the middle of the
    // screen.
    uitest::Tap({640, 400});
    EXPECT_EQ(Probe::journal,
              (J{"Board.Enter", "Board.Down", "Board.Up", "Board.Click", "Board.Exit"}));
    Probe::journal.clear();
    uitest::Tap({100, 100});
    EXPECT_TRUE(Probe::journal.empty());
    // Its screen rectangle is the projection of its corners.
    const Rect r = GameObject::Find("Sign/Board")->GetComponent<RectTransform>()->ScreenRect();
    // The centre is compared and not the corners, because the projected size depends on the
    // camera. The width just has to be clearly larger than the 2 units it measures in the world.
    EXPECT_NEAR(r.x + r.width * 0.5f, 640, 0.5f);
    EXPECT_NEAR(r.y + r.height * 0.5f, 400, 0.5f);
    EXPECT_GT(r.width, 10.0f);
}

TEST_F(EventTest, MaskClipsDrawingAndPointers) {
    GameObject* cv = MakeCanvas();
    GameObject* view = MakeElement(cv, "View", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    // Keeps the view's own Image out of the ray cast, so that the strip is the one element that
    // can answer.
    view->GetComponent<Image>()->raycastTarget = false;
    view->AddComponent<RectMask2D>();
    // A strip wider than the view: its right part lies outside the mask.
    ProbeElement(view, "Strip", {600, 100}, {200, 0});
    uitest::Frame();
    EXPECT_TRUE(UIDrawList::Items().empty()) << "cleared when the frame ends";
    UIDrawList::Rebuild();
    bool found = false;
    for (const UIDrawItem& it : UIDrawList::Items())
        if (it.graphic->gameObject()->name == "Strip") {
            found = true;
            EXPECT_TRUE(it.clipped);
            // The clip is the view's rectangle, x 540 with width 200, and not the strip's own
            // extent.
            EXPECT_EQ(it.clip.x, 540);
            EXPECT_EQ(it.clip.width, 200);
        }
    // Without this flag the test would pass even if the strip were never drawn, since the checks
    // in the loop would not run.
    EXPECT_TRUE(found);
    uitest::Tap({900, 400}); // on the strip, outside the view
    EXPECT_TRUE(Probe::journal.empty());
    uitest::Tap({700, 400});
    EXPECT_EQ(Probe::journal,
              (J{"Strip.Enter", "Strip.Down", "Strip.Up", "Strip.Click", "Strip.Exit"}));
}

TEST_F(EventTest, SimulatedPressActsLikeAFinger) {
    GameObject* cv = MakeCanvas();
    GameObject* button = ProbeElement(cv, "Button");
    GameObject* label = MakeElement(button, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    EventSystem::SimulatePress(label); // routed up to the button, as a tap on its label would
    uitest::Frame(3);                  // held across frames: no finger to cancel it
    EXPECT_EQ(Probe::journal, (J{"Button.Enter", "Button.Down"}));
    // The release takes effect within the call: the full sequence, Click and Exit included, is
    // expected with no frame in between.
    EventSystem::SimulateRelease();
    EXPECT_EQ(Probe::journal,
              (J{"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit"}));
}
