// Canvas scaling and rectangle layout: anchors, pivots, stretch, nesting, moves from outside.
#include "UITestTypes.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeElement;

namespace {
// Compares computed screen rectangles with values worked out by hand, in pixels from the
// bottom-left corner and with a tolerance of 0.01. The tests set anchors, pivot, size and scale on
// elements under a canvas and then read ScreenRect, often without running a frame, so layout has
// to be current when it is asked for. The layout group tests do run a frame first. Each test, or
// each row of a table, starts a fresh engine and must shut it down again, because there is no
// fixture to do so.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.width, w, 0.01f) << what;
    EXPECT_NEAR(r.height, h, 0.01f) << what;
}
} // namespace

TEST(Layout, CanvasScaleFollowsTheScreen) {
    struct Case {
        int w, h;
        CanvasScaleMode mode;
        float constant;
        Vector2 ref;
        float match;
        float expected;
    };
    // The scale comes from width when match is 0 (1920 / 1280 = 1.5) and from height when it is 1
    // (1080 / 800 = 1.35). At 0.5 the two blend geometrically: the square root of 1.5 * 1.35 is
    // 1.4230, whereas a plain average would be 1.425. The constant-size rows show that the
    // reference resolution has no effect there.
    const Case cases[] = {
        {1280, 800, CanvasScaleMode::ConstantPixelSize, 1, {800, 600}, 0, 1},
        {1280, 800, CanvasScaleMode::ConstantPixelSize, 2, {800, 600}, 0, 2},
        {1280, 800, CanvasScaleMode::ScaleWithScreenSize, 1, {1280, 800}, 0, 1},
        {1920, 1080, CanvasScaleMode::ScaleWithScreenSize, 1, {1280, 800}, 0, 1.5f},
        {1920, 1080, CanvasScaleMode::ScaleWithScreenSize, 1, {1280, 800}, 1, 1.35f},
        {1920, 1080, CanvasScaleMode::ScaleWithScreenSize, 1, {1280, 800}, 0.5f, 1.4230249f},
        {640, 400, CanvasScaleMode::ScaleWithScreenSize, 1, {1280, 800}, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        uitest::ResetEngine(c.w, c.h);
        GameObject* cv = MakeCanvas();
        auto* canvas = cv->GetComponent<Canvas>();
        canvas->uiScaleMode = c.mode;
        canvas->scaleFactor = c.constant;
        canvas->referenceResolution = c.ref;
        canvas->matchWidthOrHeight = c.match;
        // Names the row in a failure message, since several rows share the same screen size.
        const std::string what =
            std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->EffectiveScale(), c.expected, 1e-4f) << what;
        // The root covers the screen whatever the scale.
        ExpectRect(cv->GetComponent<RectTransform>()->ScreenRect(), 0, 0, c.w, c.h, what);
        Engine::Shutdown();
    }
}

TEST(Layout, AnchorsPivotAndSizePlaceTheRectangle) {
    // The size is added to the span between the anchors. With equal anchors it is the whole size;
    // stretched across 1280 with -20 it leaves 1260.
    struct Case {
        const char* what;
        Vector2 aMin, aMax, pivot, size, pos;
        Rect expected;
    };
    // In the last row both anchors are the point (0, 800). The offset (20, -20) puts the pivot,
    // here the top-left corner, at (20, 780), and a height of 40 gives the lower edge at 740.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {590, 375, 100, 50}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0.5f, 0.5f},
         {100, 100},
         {60, 60},
         {10, 10, 100, 100}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {0.5f, 0.5f},
         {100, 100},
         {-50, -50},
         {1180, 700, 100, 100}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {10, 10, 1260, 780}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 0}, {0, 0, 1280, 80}},
        {"pivot at top-left", {0, 1}, {0, 1}, {0, 1}, {200, 40}, {20, -20}, {20, 740, 200, 40}},
    };
    for (const Case& c : cases) {
        uitest::ResetEngine();
        GameObject* cv = MakeCanvas();
        GameObject* e = MakeElement(cv, "E", c.aMin, c.aMax, c.size, c.pos);
        auto* rt = e->GetComponent<RectTransform>();
        // MakeElement is not given a pivot, so it is set afterwards, and the rectangle read next
        // must already reflect it.
        rt->pivot = c.pivot;
        ExpectRect(rt->ScreenRect(), c.expected.x, c.expected.y, c.expected.width,
                   c.expected.height, c.what);
        Engine::Shutdown();
    }
}

TEST(Layout, NestingScalingAndScreenChanges) {
    uitest::ResetEngine(1280, 800);
    GameObject* cv = MakeCanvas();
    auto* canvas = cv->GetComponent<Canvas>();
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {640, 400}; // scale 2
    GameObject* panel = MakeElement(cv, "Panel", {0, 0}, {0, 0}, {100, 100}, {60, 60});
    // The negative size shrinks the stretched child by 20 units in total, 10 on each side, and the
    // canvas scale of 2 turns that into 20 pixels.
    GameObject* inner = MakeElement(panel, "Inner", {0, 0}, {1, 1}, {-20, -20});
    // Panel: 200x200 pixels centred at (120,120); inner: 10 units (20 px) margins.
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), 20, 20, 200, 200, "panel");
    ExpectRect(inner->GetComponent<RectTransform>()->ScreenRect(), 40, 40, 160, 160, "inner");
    // A wider screen at the same height keeps the scale (match width 0 -> width decides).
    Screen::SetSize(2560, 1600);
    // With width deciding, the scale is now 2560 / 640 = 4: the centre is at 60 * 4 = 240 and the
    // size is 400, so the edge is at 40.
    ExpectRect(panel->GetComponent<RectTransform>()->ScreenRect(), 40, 40, 400, 400, "panel x4");
    Engine::Shutdown();
}

TEST(Layout, TransformMovedFromOutsideBecomesTheAnchoredPosition) {
    uitest::ResetEngine();
    GameObject* cv = MakeCanvas();
    GameObject* banner = MakeElement(cv, "Banner", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 40});
    auto* rt = banner->GetComponent<RectTransform>();
    EXPECT_EQ(banner->transform()->position(), (Vector3{640, 400, 0}));
    // A tween or game code moves the world position (screen pixels on an overlay canvas).
    banner->transform()->setPosition({700, 430, 0});
    // The anchor is the screen centre, so (700, 430) less (640, 400) leaves (60, 30).
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{60, 30}));
    EXPECT_EQ(rt->ScreenCenter(), (Vector2{700, 430}));
    // Layout keeps that anchored position when the parent changes size.
    Screen::SetSize(1920, 1080);
    // The new centre is (960, 540), and the kept offset of (60, 30) is added to it. Had the world
    // position been kept instead, the banner would still be at (700, 430).
    EXPECT_EQ(rt->ScreenCenter(), (Vector2{1020, 570}));
    // Setting the anchored position moves the Transform.
    rt->setAnchoredPosition({0, -100});
    EXPECT_EQ(banner->transform()->position(), (Vector3{960, 440, 0}));
    Engine::Shutdown();
}

TEST(Layout, RotatedAndScaledElementsHitTestAsDrawn) {
    uitest::ResetEngine();
    GameObject* cv = MakeCanvas();
    GameObject* needle = MakeElement(cv, "Needle", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20});
    auto* rt = needle->GetComponent<RectTransform>();
    // Unturned, the needle covers x 540 to 740 and y 390 to 410.
    EXPECT_TRUE(rt->ContainsScreenPoint({730, 400}));
    needle->transform()->setLocalEulerAngles({0, 0, 90});
    // The turn is about the central pivot, so width and height swap around (640, 400). The same
    // two points are tested afterwards and trade places: the one on the right is now out, the one
    // near the top is in.
    ExpectRect(rt->ScreenRect(), 630, 300, 20, 200, "turned");
    EXPECT_FALSE(rt->ContainsScreenPoint({730, 400}));
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 490}));
    // Halving the scale leaves y 350 to 450, so 490 falls outside and 440 is still inside.
    needle->transform()->setLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(rt->ContainsScreenPoint({640, 490}));
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 440}));
    Engine::Shutdown();
}

TEST(Layout, LayoutGroupsStackChildrenAndFitTheirContent) {
    uitest::ResetEngine();
    GameObject* cv = MakeCanvas();
    GameObject* list = MakeElement(cv, "List", {0, 1}, {0, 1}, {300, 100}, {0, 0}, false);
    auto* lrt = list->GetComponent<RectTransform>();
    lrt->pivot = {0, 1}; // top-left corner of the screen
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->padding = {10, 10, 5, 5}; // left, right, top, bottom
    column->spacing = 4;
    column->childControlWidth = true;
    // Lets the content set the list's height, which replaces the 100 given above.
    column->fitContent = true;
    for (int i = 0; i < 3; ++i)
        MakeElement(list, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30});
    // An inactive child must take no room; counted, it would add 30 for itself and 4 for another
    // gap.
    GameObject* hidden = MakeElement(list, "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30});
    hidden->SetActive(false);
    uitest::Frame();
    // 3 rows of 30 + 2 gaps of 4 + padding 5 + 5.
    ExpectRect(lrt->ScreenRect(), 0, 800 - 108, 300, 108, "fitted list");
    // Follows the upper edge of the expected row, starting below the top padding. Each step down
    // is 34, a row of 30 and a gap of 4.
    float top = 800 - 5;
    for (int i = 0; i < 3; ++i) {
        Rect r = list->transform()
                     ->GetChild(i)
                     ->gameObject()
                     ->GetComponent<RectTransform>()
                     ->ScreenRect();
        // The width is 300 less 10 of padding on each side, not the 50 the row was made with,
        // because the column controls it.
        ExpectRect(r, 10, top - 30, 280, 30, "row " + std::to_string(i));
        top -= 34;
    }
    // A row: centred children keep their own size.
    GameObject* bar = MakeElement(cv, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 50});
    auto* row = bar->AddComponent<HorizontalLayoutGroup>();
    // Centres the group as a whole along the row, and each child by itself across it.
    row->childAlignment = TextAnchor::MiddleCenter;
    row->spacing = 10;
    MakeElement(bar, "A", {0, 0}, {0, 0}, {100, 20});
    MakeElement(bar, "B", {0, 0}, {0, 0}, {50, 40});
    uitest::Frame();
    // Content 160 wide, centred in 400 from x 440: starts at 560.
    ExpectRect(
        bar->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>()->ScreenRect(),
        560, 390, 100, 20, "A");
    // B follows A's 100 and the gap of 10, so it starts at 560 + 110 = 670. At 40 high around y
    // 400 its lower edge is at 380, whereas the shorter A sits at 390.
    ExpectRect(
        bar->transform()->GetChild(1)->gameObject()->GetComponent<RectTransform>()->ScreenRect(),
        670, 380, 50, 40, "B");
    Engine::Shutdown();
}
