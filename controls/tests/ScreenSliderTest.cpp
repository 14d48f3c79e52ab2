// The screen-texture slider: sizes for the screen, thumb range and value, its brake button
// and the 6 s cooldown of the brake sound.
#include "controls/vSliderRam.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/ScreenTexture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds a slider from bare textures at a chosen screen size. The pointers are null until Make
// runs, so each test calls it before anything else.
class ScreenSlider : public enginetest::EngineFixture {
  protected:
    vSliderRam* slider = nullptr;
    ScreenTexture *track = nullptr, *thumb = nullptr, *button = nullptr, *area = nullptr;

    void Make(int w, int h) {
        engine::EngineConfig cfg;
        cfg.screenWidth = w;
        cfg.screenHeight = h;
        StartEngine(cfg);
        Input::Reset();
        GameObject* root = GameObject::Create("SpeedSlider");
        // Kept inactive until the textures and limits are assigned, so the slider does not start
        // up with empty references.
        root->SetActive(false);
        track = Texture("SliderBG", {0.85f, 0.1f, 0});
        area = Texture("SliderArea", {0.85f, 0.1f, 0});
        // The depth of 25 differs from the other textures' 0, so a thumb move that loses z shows
        // up in the brake test.
        thumb = Texture("SliderThumb", {0.84f, 0.1f, 25});
        button = Texture("BrakeBtn", {0.7f, 0.1f, 0});
        slider = root->AddComponent<vSliderRam>();
        slider->SliderBG = Ref<ScreenTexture>(track);
        slider->ZoomSliderTempBg = Ref<ScreenTexture>(area);
        slider->SliderThumb = Ref<ScreenTexture>(thumb);
        slider->BrakeBtn = Ref<ScreenTexture>(button);
        slider->minLimit = 0;
        slider->maxLimit = 120;
        root->SetActive(true);
    }
    static ScreenTexture* Texture(const std::string& name, const Vector3& anchor) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(anchor);
        return go->AddComponent<ScreenTexture>();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    static Vector2 Centre(const ScreenTexture* t) {
        const Rect r = t->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    /// Taps the brake button; true when that tap played the brake sound.
    bool TapBrake() {
        Input::InjectTouchDown(0, Centre(button));
        Frame();
        GameObject* played = GameObject::Find("One shot audio");
        // Renamed so that the next tap cannot find this same sound again and report it as its own.
        if (played) played->name = "One shot audio (heard)";
        Input::InjectTouchUp(0);
        Frame();
        return played != nullptr;
    }
};

} // namespace

TEST_F(ScreenSlider, TexturesAreSizedFromThe1280x800Layout) {
    struct Case {
        int w, h;
        Vector2 track, thumb, button;
    };
    // Widths scale by w/1280 and heights by h/800, each cut down to a whole pixel. At 800x480 the
    // track is 102 * 0.625 = 63.75, so 63 wide, and 358 * 0.6 = 214.8, so 214 high.
    const Case cases[] = {
        {1280, 800, {102, 358}, {140, 88}, {88, 88}},
        {1920, 1080, {153, 483}, {210, 118}, {132, 118}},
        {800, 480, {63, 214}, {87, 52}, {55, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Make(c.w, c.h);
        for (auto [tex, size] : {std::pair{track, c.track}, std::pair{area, c.track},
                                 std::pair{thumb, c.thumb}, std::pair{button, c.button}}) {
            EXPECT_EQ(tex->pixelInset.width, size.x);
            EXPECT_EQ(tex->pixelInset.height, size.y);
        }
        const float h = static_cast<float>(c.h);
        EXPECT_NEAR(slider->minY, 0.1f, 1e-5f);
        // The thumb stops where its top edge meets the track's top. At 1280x800 that is 0.1 +
        // 358/800 - 88/800 = 0.4375 of the screen height.
        EXPECT_NEAR(slider->maxY, 0.1f + c.track.y / h - c.thumb.y / h, 1e-5f);
        EXPECT_EQ(slider->outputValue, 0.0f);
    }
}

TEST_F(ScreenSlider, ThumbFollowsItsTouchWithinTheTrackAndMapsToTheLimits) {
    Make(1280, 800);
    const float x = Centre(thumb).x;
    Input::InjectTouchDown(0, Centre(thumb));
    Frame();
    EXPECT_TRUE(slider->canMove);
    Input::InjectTouchMove(0, {x, 790}); // far above the track
    Frame();
    EXPECT_NEAR(thumb->transform()->position().y, slider->maxY, 1e-5f);
    EXPECT_NEAR(slider->outputValue, 120.0f, 1e-3f);
    Frame();
    EXPECT_EQ(vSliderRam::TrainSpeedValue, 120);
    // Halfway between 0.1 and 0.4375 is 0.26875, or pixel 215 of 800. The thumb's own position
    // goes to the finger's height, with no offset for where it was grabbed, so this gives half of
    // 120.
    const float mid = (slider->minY + slider->maxY) / 2;
    Input::InjectTouchMove(0, {x, mid * 800});
    Frame();
    EXPECT_NEAR(slider->outputValue, 60.0f, 0.01f);
    Input::InjectTouchUp(0);
    Frame();
    EXPECT_FALSE(slider->canMove);
}

TEST_F(ScreenSlider, HeldBrakeButtonEasesTheThumbDown) {
    Make(1280, 800);
    // A height of 1 is the top of the screen, past maxY, so the thumb is held at maxY and the
    // value is the full 120.
    slider->moveThumb({0, 1}); // at the top
    ASSERT_NEAR(slider->outputValue, 120.0f, 1e-3f);
    Input::InjectTouchDown(0, Centre(button));
    Frames(120);
    EXPECT_TRUE(vSliderRam::isBraking);
    EXPECT_LT(slider->outputValue, 1.0f);
    EXPECT_NEAR(thumb->transform()->position().z, 25.0f, 1e-5f);
    Input::InjectTouchUp(0);
    Frame();
    EXPECT_FALSE(vSliderRam::isBraking);
}

TEST_F(ScreenSlider, BrakeSoundPlaysAtMostOnceEverySixSeconds) {
    Make(1280, 800);
    EXPECT_TRUE(TapBrake()) << "first press";
    EXPECT_FALSE(slider->CanBrakeSound);
    // A tap takes two frames, press and lift, so 178 frames between taps put the presses 180
    // frames, or 3 s, apart.
    Frames(3 * 60 - 2);
    EXPECT_FALSE(TapBrake()) << "3 s later";
    // The third press comes 366 frames after the first, six past the 6 s cooldown. It is only 186
    // frames after the silent second tap, so this also shows that a silent tap does not restart
    // the cooldown.
    Frames(3 * 60 - 2 + 6);
    EXPECT_TRUE(TapBrake()) << "6 s after the first";
    EXPECT_FALSE(TapBrake()) << "right after the second";
}
