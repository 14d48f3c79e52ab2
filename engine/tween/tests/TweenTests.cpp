#include "engine/core/testing/EngineFixture.h"
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

/// Receives completion calls.
class TweenListener : public Behaviour {
  public:
    int done = 0;
    int lastArg = -1;
    void Done() { ++done; }
    void DoneWith(int v) {
        ++done;
        lastArg = v;
    }
};

/// A component with a colour the fade tweens can find through the registry.
class Tint : public Component {
  public:
    Color color{1, 0.5f, 0.25f, 1};
};

constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public enginetest::EngineFixture {
  protected:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(kFrame);
    }
};

void ExpectNear(const Vector3& got, const Vector3& want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

} // namespace

ENGINE_REGISTER_TYPE(TweenListener, engine::Behaviour) {
    type.method("Done", &TweenListener::Done).method("DoneWith", &TweenListener::DoneWith);
}
ENGINE_REGISTER_TYPE(Tint, engine::Component) {
    type.field("color", &Tint::color);
}

// A car on a symmetric three-point path, there and back once: it passes the middle point at
// half of each leg facing the way it goes, ends where it began, and reports completion once.
TEST_F(TweenTest, PingPongPathTweenGoesThereAndBackFacingAlongThePath) {
    GameObject* car = GameObject::Create("Car");
    auto* listener = car->AddComponent<TweenListener>();
    const std::vector<Vector3> path = {{0, 0, 0}, {10, 0, 10}, {20, 0, 0}};
    Tween::MoveAlongPath(car, path, 1.0f,
                         {.ease = EaseType::Linear,
                          .loopType = LoopType::PingPong,
                          .loops = 2,
                          .orientToPath = true,
                          .onComplete = "Done"});

    Frames(30); // half of the first leg
    ExpectNear(car->transform()->position(), {10, 0, 10}, 0.05f);
    ExpectNear(car->transform()->forward(), {1, 0, 0}, 0.05f);
    Frames(15); // three quarters: on the way down to the last point, heading +x -z
    const Vector3 f = car->transform()->forward();
    EXPECT_GT(f.x, 0.3f);
    EXPECT_LT(f.z, -0.3f);
    Frames(15);
    ExpectNear(car->transform()->position(), {20, 0, 0}, 0.05f);
    EXPECT_EQ(listener->done, 0);

    Frames(30); // half of the leg back
    ExpectNear(car->transform()->position(), {10, 0, 10}, 0.05f);
    ExpectNear(car->transform()->forward(), {-1, 0, 0}, 0.05f);
    Frames(31);
    ExpectNear(car->transform()->position(), {0, 0, 0}, 1e-4f);
    EXPECT_EQ(listener->done, 1);
    EXPECT_EQ(Tween::Count(car), 0);
    Frames(60);
    EXPECT_EQ(listener->done, 1);
}

TEST_F(TweenTest, PathFromElsewhereStartsWhereTheObjectIsAndLoopRestarts) {
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->setPosition({0, 0, -10});
    const std::vector<Vector3> path = {{0, 0, 0}, {0, 0, 10}};
    Tween::MoveAlongPath(walker, path, 1.0f,
                         {.ease = EaseType::Linear, .loopType = LoopType::Loop, .loops = 2});
    Frames(30);
    ExpectNear(walker->transform()->position(), {0, 0, 0}, 0.05f); // half of the 20 m
    Frames(30);
    ExpectNear(walker->transform()->position(), {0, 0, 10}, 0.05f);
    Frames(15); // the second run starts over from the first point
    ExpectNear(walker->transform()->position(), {0, 0, -5}, 0.1f);
}

// The completion message reaches the named method, with its argument, on the object or on the
// given receiver; a stopped or orphaned tween makes no call.
TEST_F(TweenTest, CompletionCallsByMethodName) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* la = a->AddComponent<TweenListener>();
    const Ref<TweenListener> lb(b->AddComponent<TweenListener>()); // read after b is destroyed

    Tween::MoveTo(a, {1, 0, 0}, 0.5f, {.onComplete = "Done"});
    Tween::ScaleTo(a, {2, 2, 2}, 0.25f,
                   {.onComplete = "DoneWith", .onCompleteTarget = b, .onCompleteParams = Value(7)});
    Frames(20);
    EXPECT_EQ(la->done, 0);
    EXPECT_EQ(lb->done, 1);
    EXPECT_EQ(lb->lastArg, 7);
    Frames(20);
    EXPECT_EQ(la->done, 1);
    ExpectNear(a->transform()->position(), {1, 0, 0}, 1e-5f);

    const TweenHandle h = Tween::MoveTo(a, {5, 0, 0}, 0.5f, {.onComplete = "Done"});
    Frames(5);
    EXPECT_TRUE(Tween::IsRunning(h));
    const Vector3 reached = a->transform()->position();
    Tween::Stop(a);
    EXPECT_FALSE(Tween::IsRunning(h));
    Frames(60);
    EXPECT_EQ(la->done, 1);
    ExpectNear(a->transform()->position(), reached, 1e-6f); // stays where it was stopped

    Tween::MoveTo(b, {5, 0, 0}, 0.5f, {.onComplete = "Done"});
    Frames(5);
    Destroy(b);
    Frames(60); // ends silently with its object
    EXPECT_EQ(lb->done, 1);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensButNotRealTimeOnes) {
    GameObject* held = GameObject::Create("Held");
    GameObject* free = GameObject::Create("Free");
    Tween::MoveTo(held, {10, 0, 0}, 1.0f, {.ease = EaseType::Linear});
    Tween::MoveTo(free, {10, 0, 0}, 1.0f, {.ease = EaseType::Linear, .ignoreTimeScale = true});
    Frames(15);
    const float x = held->transform()->position().x;
    EXPECT_NEAR(x, 2.5f, 0.01f);

    Time::setTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(held->transform()->position().x, x);
    EXPECT_NEAR(free->transform()->position().x, 7.5f, 0.01f);

    Time::setTimeScale(1.0f);
    Frames(15);
    EXPECT_NEAR(held->transform()->position().x, 5.0f, 0.01f);
}

TEST_F(TweenTest, ToFromByDelayAndAxes) {
    GameObject* title = GameObject::Create("Title");
    title->transform()->setPosition({3, 1, 2});
    // "From": shown at y = 400 at once, waits there through the delay, then drops to y = 1.
    Tween::MoveFrom(title, {0, 400, 0}, 0.5f, {.delay = 1.0f, .axes = TweenAxes::Y});
    ExpectNear(title->transform()->position(), {3, 400, 2}, 1e-4f);
    Frames(59);
    ExpectNear(title->transform()->position(), {3, 400, 2}, 1e-4f);
    Frames(32);
    ExpectNear(title->transform()->position(), {3, 1, 2}, 1e-4f);

    GameObject* button = GameObject::Create("Button");
    button->transform()->setLocalScale({2, 3, 1});
    Tween::ScaleFrom(button, {0.4f, 0, 0}, 0.3f, {.axes = TweenAxes::X});
    ExpectNear(button->transform()->localScale(), {0.4f, 3, 1}, 1e-5f);
    Frames(20);
    ExpectNear(button->transform()->localScale(), {2, 3, 1}, 1e-5f);

    // "To" reads its start when the delay is over, not when it was made.
    GameObject* banner = GameObject::Create("Banner");
    Tween::MoveTo(banner, {0, 30, 0}, 0.5f, {.delay = 0.5f, .axes = TweenAxes::Y});
    banner->transform()->setPosition({7, 0, 0});
    Frames(70);
    ExpectNear(banner->transform()->position(), {7, 30, 0}, 1e-4f);

    Tween::MoveBy(banner, {0, 4, 0}, 0.2f);
    Tween::ScaleBy(banner, {2, 2, 2}, 0.2f);
    Tween::RotateBy(banner, {0, 36, 0}, 0.2f);
    Frames(15);
    ExpectNear(banner->transform()->position(), {7, 34, 0}, 1e-4f);
    ExpectNear(banner->transform()->localScale(), {2, 2, 2}, 1e-5f);
    EXPECT_NEAR(banner->transform()->eulerAngles().y, 36.0f, 1e-3f);
}

TEST_F(TweenTest, RotateToTurnsTheShortWayAndPunchesEndWhereTheyBegan) {
    GameObject* cam = GameObject::Create("Cam");
    cam->transform()->setEulerAngles({0, 350, 0});
    Tween::RotateTo(cam, {0, 10, 0}, 1.0f, {.ease = EaseType::Linear});
    Frames(30);
    EXPECT_NEAR(Mathf::DeltaAngle(cam->transform()->eulerAngles().y, 0.0f), 0.0f, 0.2f);

    GameObject* gift = GameObject::Create("Gift");
    gift->transform()->setPosition({1, 2, 3});
    gift->transform()->setLocalScale({1, 1, 1});
    Tween::PunchPosition(gift, {0, 1, 0}, 1.0f);
    Tween::PunchScale(gift, {0.4f, 0.4f, 0}, 1.0f);
    Tween::PunchRotation(gift, {0, 0, 3}, 1.0f);
    float maxY = 0, maxScale = 0;
    for (int i = 0; i < 61; ++i) {
        Frames(1);
        maxY = std::max(maxY, gift->transform()->position().y - 2.0f);
        maxScale = std::max(maxScale, gift->transform()->localScale().x - 1.0f);
    }
    EXPECT_GT(maxY, 0.8f); // it does move by about the amount
    EXPECT_LT(maxY, 1.2f);
    EXPECT_GT(maxScale, 0.3f);
    ExpectNear(gift->transform()->position(), {1, 2, 3}, 1e-5f);
    ExpectNear(gift->transform()->localScale(), {1, 1, 1}, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(gift->transform()->rotation(), Quaternion::identity()), 0.0f,
                1e-3f);
}

// The newest tween of a kind wins; tweens of other kinds on the object carry on.
TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
    GameObject* msg = GameObject::Create("Msg");
    const TweenHandle first = Tween::MoveTo(msg, {0, 30, 0}, 1.0f);
    const TweenHandle scale = Tween::ScaleTo(msg, {2, 2, 2}, 1.0f);
    Frames(10);
    const TweenHandle second = Tween::MoveTo(msg, {0, -30, 0}, 0.5f);
    EXPECT_FALSE(Tween::IsRunning(first));
    EXPECT_TRUE(Tween::IsRunning(second));
    EXPECT_TRUE(Tween::IsRunning(scale));
    Frames(60);
    ExpectNear(msg->transform()->position(), {0, -30, 0}, 1e-4f);
}

TEST_F(TweenTest, InactiveObjectsWaitAndFadesDriveTheColourField) {
    GameObject* black = GameObject::Create("BlackImage");
    auto* tint = black->AddComponent<Tint>();
    tint->color.a = 0.0f;
    Tween::FadeTo(black, 0.7f, 1.0f, {.ease = EaseType::Linear});
    Frames(30);
    EXPECT_NEAR(tint->color.a, 0.35f, 0.01f);
    EXPECT_EQ(tint->color.r, 1.0f); // only the alpha changes
    EXPECT_EQ(tint->color.g, 0.5f);

    black->SetActive(false);
    Frames(60);
    EXPECT_NEAR(tint->color.a, 0.35f, 0.01f);
    black->SetActive(true);
    Frames(31);
    EXPECT_NEAR(tint->color.a, 0.7f, 1e-5f);

    Tween::FadeFrom(black, 0.0f, 0.5f, {.delay = 1.0f});
    EXPECT_EQ(tint->color.a, 0.0f);
    Frames(100);
    EXPECT_NEAR(tint->color.a, 0.7f, 1e-5f);

    // Nothing to fade: a warning, and the tween is gone.
    GameObject* plain = GameObject::Create("Plain");
    const TweenHandle h = Tween::FadeTo(plain, 0.0f, 1.0f);
    EXPECT_FALSE(Tween::IsRunning(h));
}

TEST_F(TweenTest, ValueTweensCallBackEveryFrameAndEndOnTheTarget) {
    GameObject* owner = GameObject::Create("Owner");
    std::vector<float> seen;
    Tween::ValueTo(owner, 10.0f, 20.0f, 0.5f, [&](float v) { seen.push_back(v); },
                   {.ease = EaseType::Linear});
    Frames(40);
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[14], 15.0f, 0.01f);
    EXPECT_EQ(seen.back(), 20.0f);

    // Stop(owner) ends the value tweens it owns.
    int calls = 0;
    Tween::ValueTo(owner, 0.0f, 1.0f, 1.0f, [&](float) { ++calls; });
    Frames(3);
    Tween::Stop(owner);
    Frames(3);
    EXPECT_EQ(calls, 3);
}
