// The chase-camera rig driven frame by frame: the intro timeline, the camera button, the chase
// glide and which camera and orbit are switched on in each mode.
#include "cameras/CamFollow.h"
#include "cameras/MouseorbitImproved.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/ScreenTexture.h"
#include "levelrun/TrainController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Stands in for the scene's figures: records the messages the rig sends them.
class ChaseFigures : public Behaviour {
  public:
    // Static, so tests can read it without holding the component; SetUp empties it because it
    // outlives each test. An entry is the message name, "@" and the time it arrived.
    static std::vector<std::string> received;
    void StartMove() { received.push_back("StartMove@" + std::to_string(Time::time())); }
    void HideThem() { received.push_back("HideThem@" + std::to_string(Time::time())); }
};
std::vector<std::string> ChaseFigures::received;

} // namespace

// Registering the methods under their names lets a message that carries only the string reach
// them.
ENGINE_REGISTER_TYPE(ChaseFigures, Behaviour) {
    type.method("StartMove", &ChaseFigures::StartMove).method("HideThem", &ChaseFigures::HideThem);
}

namespace {

// Screen size in pixels. The expected button and overlay rectangles are worked out from it, so it
// must match what SetUp gives the engine.
constexpr float kW = 1280, kH = 800;

// Builds a rig with its surrounding content and drives it through time and touches. Tests call
// MakeRig first and then step frames, since the rig does its start-up work in the first one.
class ChaseRig : public enginetest::EngineFixture {
  protected:
    // Mode, height and heading are static members of the rig, so values left by an earlier test
    // would carry over without these resets. One test also calls this directly to start afresh for
    // each of its cases.
    void SetUp() override {
        engine::EngineConfig cfg;
        cfg.screenWidth = static_cast<int>(kW);
        cfg.screenHeight = static_cast<int>(kH);
        StartEngine(cfg);
        Time::setTimeScale(1);
        TrainController::mouseOverUI = false;
        CamFollow::camview = 0;
        CamFollow::height = 6;
        CamFollow::angle = 0;
        ChaseFigures::received.clear();
    }

    /// The rig with every piece of content it looks for; `complete` false leaves out the posts,
    /// the target, the button, the overlays and both cameras.
    CamFollow* MakeRig(bool complete = true) {
        // With `complete` false the fixture pointers made here stay null and the rig's references
        // are left unset, so only tests that expect missing content may ask for it.
        if (complete) {
            train = GameObject::Create("Train");
            train->tag = "Playerbody";
            train->transform()->setPosition({10, 1, 50});
            train->transform()->setEulerAngles({0, 30, 0});
            Post("StartPos", {0, 8, -20}, {15, 0, 0});
            Post("Driverposition", {1, 3, 55}, {0, 30, 0});
            Post("CrashCamera", {-30, 12, 40}, {25, 90, 0});
            button = Texture("cam");
            blackImage = Texture("BlackImage");
            // Starts fully clear, so any alpha seen later comes from the fade.
            blackImage->color = {0, 0, 0, 0};
            cabOverlay = Texture("DriverOverlay");
            buttons = GameObject::Create("Buttons");
            GameObject::Create("PickupChars")->AddComponent<ChaseFigures>();
            GameObject::Create("Body_Main02");
            orbitObject = GameObject::Create("OrbitCam");
            orbitCamera = orbitObject->AddComponent<Camera>();
            orbit = orbitObject->AddComponent<MouseorbitImproved>();
            orbit->target = Ref<Transform>(train->transform());
        }
        // The rig is created after the content, which is therefore already in the scene when it
        // starts.
        GameObject* rigObject = GameObject::Create("ChaseRig");
        chaseCamera = rigObject->AddComponent<Camera>();
        auto* rig = rigObject->AddComponent<CamFollow>();
        if (complete) {
            rig->Camera1 = Ref<GameObject>(orbitObject);
            rig->Camera2 = Ref<GameObject>(rigObject);
            rig->BlackImage = Ref<ScreenTexture>(blackImage);
            rig->DriverView = Ref<ScreenTexture>(cabOverlay);
            rig->Buttons = Ref<GameObject>(buttons);
        }
        return rig;
    }
    static void Post(const char* name, Vector3 pos, Vector3 euler) {
        GameObject* g = GameObject::Create(name);
        g->transform()->setPosition(pos);
        g->transform()->setEulerAngles(euler);
    }
    static ScreenTexture* Texture(const char* name) {
        return GameObject::Create(name)->AddComponent<ScreenTexture>();
    }
    // Takes an absolute engine time, not a duration, and steps whole frames. It may end up to one
    // frame late and does nothing if that time has already passed.
    static void RunUntil(float seconds) {
        while (Time::time() < seconds)
            Frame();
    }
    // Press and release are each given their own frame, so neither hides the other; a tap
    // therefore moves time on by two frames.
    static void Tap(Vector2 px) {
        Input::InjectTouchDown(0, px);
        Frame();
        Input::InjectTouchUp(0);
        Frame();
    }
    /// Inside the camera button as placed at start (viewport (0.893, 0.7025), 88 × 88).
    static Vector2 OnButton() { return {0.893f * kW + 44, 0.7025f * kH + 44}; }

    // Plain pointers to scene objects, filled in by MakeRig and replaced when it runs again.
    GameObject* train = nullptr;
    GameObject* buttons = nullptr;
    GameObject* orbitObject = nullptr;
    ScreenTexture* button = nullptr;
    ScreenTexture* blackImage = nullptr;
    ScreenTexture* cabOverlay = nullptr;
    Camera* orbitCamera = nullptr;
    Camera* chaseCamera = nullptr;
    MouseorbitImproved* orbit = nullptr;
};

// The dot product is squared because a quaternion and its negative describe the same rotation. The
// limit of 1 - 1e-6 allows a difference of roughly 0.1 degrees.
void ExpectPose(Transform* t, GameObject* post) {
    EXPECT_LT((t->position() - post->transform()->position()).magnitude(), 1e-4f) << post->name;
    EXPECT_GT(Quaternion::Dot(t->rotation(), post->transform()->rotation()) *
                  Quaternion::Dot(t->rotation(), post->transform()->rotation()),
              1 - 1e-6f)
        << post->name;
}

} // namespace

// Walks one timeline: start post from 0 s, fade up from 2 s to 4 s, handover to mode 1, then fade
// down until about 6 s. The checks depend on this order, as time only moves forward.
TEST_F(ChaseRig, IntroHoldsTheStartPostFadesAndHandsOverToTheOrbit) {
    CamFollow* rig = MakeRig();
    Frame();
    // Start: the button is sized and placed for the screen and hidden; the overlays are off.
    const Rect r = button->GetScreenRect();
    // 0.893 * 1280 = 1143.04 and 0.7025 * 800 = 562, the corner of the 88-pixel button.
    EXPECT_NEAR(r.x, 0.893f * kW, 1e-3f);
    EXPECT_NEAR(r.y, 0.7025f * kH, 1e-3f);
    EXPECT_NEAR(r.width, 88, 1e-4f);
    EXPECT_NEAR(r.height, 88, 1e-4f);
    EXPECT_EQ(button->color.a, 0.0f);
    EXPECT_NEAR(blackImage->pixelInset.width, kW, 1e-3f);
    EXPECT_NEAR(cabOverlay->pixelInset.height, kH, 1e-3f);
    EXPECT_FALSE(blackImage->enabled());
    EXPECT_FALSE(cabOverlay->enabled());
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_EQ(rig->Player1.get(), train->transform());
    ASSERT_EQ(ChaseFigures::received.size(), 1u);
    // Finding the name at position 0 is a starts-with test; the time after it is not compared.
    EXPECT_EQ(ChaseFigures::received[0].rfind("StartMove", 0), 0u);

    // Mode 0 follows the start post even when it moves, with the chase camera rendering.
    GameObject* startPos = GameObject::Find("StartPos");
    // Moving the post after start-up shows that its pose is copied continually, not just once.
    startPos->transform()->setPosition({3, 9, -25});
    Frame();
    ExpectPose(rig->transform(), startPos);
    EXPECT_TRUE(chaseCamera->enabled());
    EXPECT_FALSE(orbitCamera->enabled());
    EXPECT_FALSE(orbit->enabled());

    RunUntil(1.95f);
    EXPECT_FALSE(blackImage->enabled()) << "the fade starts at 2 s";
    RunUntil(3.0f);
    EXPECT_TRUE(blackImage->enabled());
    const float rising = blackImage->color.a;
    EXPECT_GT(rising, 0.0f);
    // 3 s is halfway through the fade to 0.7, where a linear one would have reached 0.35; a lower
    // value proves the slow start.
    EXPECT_LT(rising, 0.35f) << "ease-in: slow at first";
    // The highest alpha is tracked frame by frame, because the fade down follows at once and a
    // single reading could miss the top.
    float peak = 0;
    while (Time::time() < 4.0f) {
        Frame();
        peak = std::max(peak, blackImage->color.a);
    }
    EXPECT_EQ(CamFollow::camview, 0);
    // The small margin past 4 s gives the handover a few frames to take place.
    RunUntil(4.05f);
    peak = std::max(peak, blackImage->color.a);
    EXPECT_NEAR(peak, 0.7f, 0.02f) << "faded up to 0.7 by 4 s";
    EXPECT_EQ(CamFollow::camview, 1);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_EQ(button->color.a, 0.5f);
    EXPECT_TRUE(orbit->enabled());
    EXPECT_TRUE(orbitCamera->enabled());
    EXPECT_FALSE(chaseCamera->enabled());
    ASSERT_EQ(ChaseFigures::received.size(), 2u);
    EXPECT_EQ(ChaseFigures::received[1].rfind("HideThem", 0), 0u);

    RunUntil(5.0f);
    // Again halfway, now on the way down: a linear fade would still be at 0.35.
    EXPECT_LT(blackImage->color.a, 0.35f) << "ease-out: fast at first";
    EXPECT_GT(blackImage->color.a, 0.0f);
    RunUntil(6.1f);
    EXPECT_NEAR(blackImage->color.a, 0.0f, 1e-4f);
    // Running on well past the end would expose a second handover or a repeated message.
    RunUntil(12.0f);
    EXPECT_EQ(CamFollow::camview, 1) << "the intro runs once";
    EXPECT_EQ(ChaseFigures::received.size(), 2u);
}

// Checks the cycle 1, 2, 3, 4, 1 and, before each step, that presses just outside the button are
// ignored.
TEST_F(ChaseRig, ButtonCyclesOneToFourAndPressesBesideItChangeNothing) {
    CamFollow* rig = MakeRig();
    const Vector2 on = OnButton();
    Frame();
    Tap(on); // the button's rectangle counts even while it is clear: the intro hands over early
    EXPECT_EQ(CamFollow::camview, 1);
    RunUntil(4.1f);
    ASSERT_EQ(CamFollow::camview, 1);
    // The points start from the button's centre. Half its width is 44, so 45 lies one pixel beyond
    // each edge; the last point is far away.
    const Vector2 beside[] = {
        {on.x - 45, on.y}, {on.x + 45, on.y}, {on.x, on.y - 45}, {on.x, on.y + 45}, {10, 10}};
    // Marked after the first tap, so that press is not part of the five counted below.
    Log::Mark();
    const int expected[] = {2, 3, 4, 1, 2};
    for (int next : expected) {
        const int before = CamFollow::camview;
        for (Vector2 p : beside) {
            Tap(p);
            ASSERT_EQ(CamFollow::camview, before) << "press at " << p.x << "," << p.y;
        }
        // Makes sure there is a heading to reset; otherwise the zero expected after the press
        // would prove nothing.
        if (before == 4) {
            ASSERT_GT(CamFollow::angle, 1.0f) << "the far chase turned the heading";
        }
        Tap(on);
        EXPECT_EQ(CamFollow::camview, next) << "from " << before;
        if (before == 4) {
            EXPECT_EQ(CamFollow::angle, 0.0f) << "the press resets the heading";
        }
        // 120 frames are two seconds. At 5/60 of the gap per frame, about 0.003 percent of it is
        // left.
        for (int i = 0; i < 120; ++i)
            Frame(); // let the chase modes settle
    }
    EXPECT_EQ(Log::CountSinceMark(" The Camera Button"), 5) << "five presses on it since the mark";
    // The button is a test on the press: calling it directly behaves the same.
    CamFollow::camview = 4;
    rig->clickcontrol(on);
    EXPECT_EQ(CamFollow::camview, 1);
    rig->clickcontrol({0, 0});
    EXPECT_EQ(CamFollow::camview, 1);
}

// Checks that exactly one of the two cameras renders in each mode, and that the orbit reacts to
// drags only while its own camera is on.
TEST_F(ChaseRig, EachModeSwitchesTheCamerasOrbitAndOverlay) {
    CamFollow* rig = MakeRig();
    RunUntil(4.1f);
    struct Case {
        int mode;
        const char* post; // copied post, or null for the orbit and chase modes
        bool orbitOn, cab;
    };
    // Modes 1 and 4 come round twice, so the orbit is also seen switching on and off again after
    // other modes. The final entry is the mode expected after the loop.
    const Case cases[] = {{0, "StartPos", false, false},    {1, nullptr, true, false},
                          {2, nullptr, false, false},       {3, "Driverposition", false, true},
                          {4, nullptr, false, false},       {5, "StartPos", false, false},
                          {6, "CrashCamera", false, false}, {1, nullptr, true, false},
                          {4, nullptr, false, false}};
    for (const Case& c : cases) {
        CamFollow::camview = c.mode;
        // A heading is planted here, so the zero checked in the modes with a post must have been
        // written by the rig during the next frame.
        CamFollow::angle = 1.5f;
        Frame();
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_EQ(orbit->enabled(), c.orbitOn);
        EXPECT_EQ(orbitCamera->enabled(), c.orbitOn);
        EXPECT_EQ(chaseCamera->enabled(), !c.orbitOn);
        EXPECT_EQ(cabOverlay->enabled(), c.cab);
        if (c.post) {
            ExpectPose(rig->transform(), GameObject::Find(c.post));
            EXPECT_EQ(CamFollow::angle, 0.0f);
        }
        // A drag turns the orbit only in mode 1.
        const float x = orbit->x;
        // The drag runs 200 pixels to the right, from x 300 to 500, and so stays clear of the
        // button, which begins at about 1143.
        Input::InjectTouchDown(0, {300, 300});
        Frame();
        for (int i = 1; i <= 10; ++i) {
            Input::InjectTouchMove(0, {300.0f + 20 * i, 300});
            Frame();
        }
        Input::InjectTouchUp(0);
        Frame();
        if (c.orbitOn) {
            EXPECT_GT(orbit->x, x + 0.1f);
        } else {
            // Exact equality is intended: a disabled orbit must not gather even a small part of
            // the drag.
            EXPECT_EQ(orbit->x, x);
        }
    }
    EXPECT_EQ(CamFollow::camview, 4) << "drags beside the button never change the mode";
}

// Settles in the far chase, switches to the near one and checks the first step, the approach, the
// resting pose and the response to a turning target.
TEST_F(ChaseRig, ChaseGlidesBetweenFarAndNearAndTrailsTheTarget) {
    CamFollow* rig = MakeRig();
    RunUntil(4.1f);
    CamFollow::camview = 4;
    // Nearly six seconds bring the far values to rest, giving the glide below a known start:
    // distance 40, height 5, heading 2.
    RunUntil(10.0f);
    EXPECT_NEAR(rig->distance, 40, 1e-3f);
    EXPECT_NEAR(CamFollow::height, 5, 1e-3f);
    EXPECT_NEAR(CamFollow::angle, 2, 1e-3f);

    CamFollow::camview = 2;
    Frame();
    // Each frame closes damping times frame time of the gap, 5 * 1/60 = 0.0833. The distance goes
    // from 40 to 40 - 27 * 0.0833 = 37.75, the height from 5 to 4.917 and the heading from 2 to
    // 1.833.
    const float k = 5.0f / 60;
    EXPECT_NEAR(rig->distance, 40 + (13 - 40) * k, 1e-3f) << "glides, no jump";
    EXPECT_NEAR(CamFollow::height, 5 + (4 - 5) * k, 1e-4f);
    EXPECT_NEAR(CamFollow::angle, 2 - 2 * k, 1e-4f);
    float last = rig->distance;
    // The distance must shrink on each frame without reaching 13, which rules out both stalls and
    // overshoot. After these 30 frames it is still near 14.8.
    for (int i = 0; i < 30; ++i) {
        Frame();
        ASSERT_LT(rig->distance, last);
        ASSERT_GT(rig->distance, 13.0f);
        last = rig->distance;
    }
    RunUntil(20.0f);
    EXPECT_NEAR(rig->distance, 13, 1e-3f);

    // Settled: behind the target along its heading, 4 m above it, looking at it.
    Transform* t = rig->transform();
    const Vector3 target = train->transform()->position();
    // At heading 30 forward is (0.5, 0, 0.866), so 13 back from (10, 1, 50) gives x 3.5 and z
    // 38.74; the height is 1 + 4 = 5.
    const Vector3 behind = target - Quaternion::Euler(0, 30, 0) * Vector3::forward() * 13;
    EXPECT_NEAR(t->position().x, behind.x, 1e-2f);
    EXPECT_NEAR(t->position().z, behind.z, 1e-2f);
    EXPECT_NEAR(t->position().y, target.y + 4, 1e-2f);
    EXPECT_NEAR(Vector3::Dot(t->forward(), (target - t->position()).normalized()), 1, 1e-4f);

    // The target turns: the heading follows at the rotation damping, not at once.
    const float before = t->eulerAngles().y;
    train->transform()->setEulerAngles({0, 120, 0});
    Frame();
    float turned = t->eulerAngles().y - before;
    EXPECT_GT(turned, 1.0f);
    // The turn is 90 degrees and the damping 3, so one frame should cover about 90 * 3 / 60 = 4.5
    // degrees. The factor 1.5 raises the limit to 6.75, still far from an instant turn.
    EXPECT_LT(turned, 90 * 3.0f / 60 * 1.5f);
}

// Runs a rig that has only its own camera: each missing item is named in the log, and the view
// stays put in any mode tried.
TEST_F(ChaseRig, MissingContentIsReportedAndEveryModeRunsSafely) {
    Log::Mark();
    CamFollow* rig = MakeRig(false);
    rig->transform()->setPosition({1, 2, 3});
    Frame();
    // The quotes are part of the search, so only a message that quotes the exact name counts.
    for (const char* named :
         {"\"Driverposition\"", "\"CrashCamera\"", "\"StartPos\"", "\"Playerbody\"", "\"cam\""})
        EXPECT_EQ(Log::CountSinceMark(named), 1) << named;
    // 9 and -1 lie outside the modes 0 to 6 and must be tolerated too. Nine taps of two frames
    // take about 0.3 s, so the handover at 4 s cannot change the mode during the loop.
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 9, -1}) {
        CamFollow::camview = mode;
        Tap(OnButton());
        EXPECT_EQ(CamFollow::camview, mode) << "no button: the press does nothing";
        EXPECT_LT((rig->transform()->position() - Vector3{1, 2, 3}).magnitude(), 1e-5f)
            << "no post, no target: the view stays where it is (mode " << mode << ")";
    }
    RunUntil(7.0f);
    EXPECT_EQ(CamFollow::camview, 1) << "the intro still hands over";
    // Mode 1 would normally show the orbit camera; with none assigned, the rig's own camera has to
    // go on rendering.
    EXPECT_TRUE(chaseCamera->enabled());
}

// Checks how the button scales with the reference page size, and that a page size of zero or less
// gives a warning and a usable button.
TEST_F(ChaseRig, TexturesAreSizedForTheScreenAndABadReferencePageFallsBack) {
    struct Case {
        float pageW, pageH;
        float expectW, expectH; // the button's pixel size on the 1280 x 800 screen
        bool warned;
    };
    // A 640 x 400 page is half the screen, so the button doubles from 88 to 176. The invalid pages
    // give 88, the same as a page equal to the screen.
    const Case cases[] = {{1280, 800, 88, 88, false},
                          {640, 400, 176, 176, false},
                          {0, 800, 88, 88, true},
                          {1280, -5, 88, 88, true}};
    for (const Case& c : cases) {
        // Each case gets a newly started engine, and the log mark after it keeps warnings from
        // earlier cases out of the count.
        SetUp();
        Log::Mark();
        CamFollow* rig = MakeRig();
        // Has to be set before the first frame, because the rig sizes its textures when it starts.
        rig->buildTexPageWidth = c.pageW;
        rig->buildTexPageHeight = c.pageH;
        Frame();
        SCOPED_TRACE(std::to_string(c.pageW) + " x " + std::to_string(c.pageH));
        EXPECT_NEAR(button->pixelInset.width, c.expectW, 1e-3f);
        EXPECT_NEAR(button->pixelInset.height, c.expectH, 1e-3f);
        EXPECT_NEAR(blackImage->pixelInset.width, kW, 1e-3f) << "the overlays fill the screen";
        EXPECT_NEAR(blackImage->pixelInset.height, kH, 1e-3f);
        EXPECT_EQ(Log::CountSinceMark("buildTexPageWidth") > 0, c.warned);
    }
}
