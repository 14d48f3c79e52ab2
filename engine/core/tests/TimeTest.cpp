// Delayed calls and routines against scaled and real time.
#include "CoreTestTypes.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

using namespace engine;
using coretest::Recorder;

namespace {

// Each routine writes to steps around its waits, so the tests can read from the order and number
// of entries which waits have ended.
class Stepper : public Behaviour {
  public:
    std::vector<std::string> steps;
    bool flag = false;
    RoutineHandle child;

    Routine Scaled() {
        steps.push_back("scaled-start");
        co_await WaitForSeconds(1.0f);
        steps.push_back("scaled-done");
    }
    Routine Real() {
        steps.push_back("real-start");
        co_await WaitForSecondsRealtime(1.0f);
        steps.push_back("real-done");
    }
    Routine Frames() {
        co_await NextFrame{};
        steps.push_back("frame1");
        co_await NextFrame{};
        steps.push_back("frame2");
    }
    Routine Until() {
        // The condition reads the component's flag through this, so the wait ends on a frame after
        // a test sets it.
        co_await WaitUntil([this] { return flag; });
        steps.push_back("until");
    }
    Routine Inner() {
        co_await WaitForSeconds(0.5f);
        steps.push_back("inner");
    }
    Routine Outer() {
        // Awaiting another routine holds this one until that has finished, so "inner" is logged
        // before "outer".
        co_await Inner();
        steps.push_back("outer");
    }
};

class TimeTest : public ::testing::Test {
  protected:
    void SetUp() override { coretest::ResetEngine(); }
    static void Run(double seconds, double dt = 1.0 / 60.0) {
        // The small margin absorbs rounding: sixty steps of 1/60 may add up to just under 1, and
        // without it Run(1.0) could run a 61st frame.
        for (double t = 0; t < seconds - 1e-9; t += dt)
            Engine::Frame(dt);
    }
};

} // namespace

// Registered methods can be started by name, as StartCoroutine("Outer") does below. The other
// routines are started by direct calls.
ENGINE_REGISTER_TYPE(Stepper, Behaviour) {
    type.method("Scaled", &Stepper::Scaled).method("Outer", &Stepper::Outer);
}

TEST_F(TimeTest, DelayedCallFiresOnTheFrameItIsDue) {
    auto* r = GameObject::Create("I")->AddComponent<Recorder>();
    r->Invoke("Ping", 0.1f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    int frames = 0;
    while (std::count(Recorder::journal.begin(), Recorder::journal.end(), "R.Ping") == 0) {
        Engine::Frame(0.02);
        ++frames;
        // Ends the test if the call does not come, instead of looping forever.
        ASSERT_LT(frames, 20);
    }
    EXPECT_EQ(frames, 5); // 5 x 0.02 s = 0.1 s
    EXPECT_FALSE(r->IsInvoking("Ping"));
}

TEST_F(TimeTest, RepeatingCallAndCancel) {
    auto* r = GameObject::Create("I")->AddComponent<Recorder>();
    r->InvokeRepeating("Ping", 0.0f, 0.5f);
    // 101 frames of 0.01 s cover the calls due at 0, 0.5 and 1.0 s, which makes three. The extra
    // frame keeps rounding from missing the last one.
    Run(1.01, 0.01);
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "R.Ping"), 3);
    r->CancelInvoke("Ping");
    // Without a name IsInvoking asks about any pending call, so nothing at all may be left.
    EXPECT_FALSE(r->IsInvoking());
    Run(1.0);
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "R.Ping"), 3);
}

TEST_F(TimeTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Stepper>();
    auto* r = go->AddComponent<Recorder>();
    s->StartCoroutine(s->Scaled());
    s->StartCoroutine(s->Real());
    r->Invoke("Ping", 0.5f);
    // Set after both routines and the call have started. In the next 2 s only the real-time wait
    // can end, while Time::time() stays at 0.
    Time::setTimeScale(0.0f);
    Run(2.0);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"scaled-start", "real-start", "real-done"}));
    EXPECT_TRUE(r->IsInvoking("Ping"));
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    Time::setTimeScale(1.0f);
    // With the scale back at 1, 1.1 s is enough for both the 1 s wait and the 0.5 s call, which
    // had not advanced before.
    Run(1.1);
    EXPECT_EQ(s->steps.back(), "scaled-done");
    EXPECT_FALSE(r->IsInvoking("Ping"));
}

TEST_F(TimeTest, RoutinesWaitFramesConditionsAndChildren) {
    auto* s = GameObject::Create("S")->AddComponent<Stepper>();
    s->StartCoroutine(s->Frames());
    s->StartCoroutine(s->Until());
    Engine::Frame(0.016);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"frame1"}));
    Engine::Frame(0.016);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"frame1", "frame2"}));
    s->flag = true;
    Engine::Frame(0.016);
    EXPECT_EQ(s->steps.back(), "until");

    s->steps.clear();
    s->StartCoroutine("Outer"); // by name, through the registry
    Run(0.6);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"inner", "outer"}));
}

// Routines end for good when stopped or when their object is deactivated; activating the object
// again does not resume them. Each run of 1.5 s exceeds the 1 s wait, so a routine still alive
// would have logged "scaled-done".
TEST_F(TimeTest, StopAndDeactivationEndRoutines) {
    GameObject* go = GameObject::Create("S");
    auto* s = go->AddComponent<Stepper>();
    RoutineHandle h = s->StartCoroutine(s->Scaled());
    EXPECT_TRUE(h.running());
    s->StopCoroutine(h);
    EXPECT_FALSE(h.running());
    s->StartCoroutine(s->Scaled());
    go->SetActive(false);
    go->SetActive(true);
    Run(1.5);
    EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "scaled-done"), 0);
    s->StartCoroutine(s->Scaled());
    s->StopAllCoroutines();
    Run(1.5);
    EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "scaled-done"), 0);
}

// Unlike routines, delayed calls survive deactivation. The due time of 0.1 s passes while the
// object is inactive, and the call comes once, on the first frame after activation, although that
// frame adds only 0.02 s.
TEST_F(TimeTest, InactiveObjectHoldsItsDelayedCalls) {
    GameObject* go = GameObject::Create("I");
    auto* r = go->AddComponent<Recorder>();
    r->Invoke("Ping", 0.1f);
    go->SetActive(false);
    Run(0.5);
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "R.Ping"), 0);
    go->SetActive(true);
    Engine::Frame(0.02);
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "R.Ping"), 1);
}

TEST_F(TimeTest, FixedStepsAreCappedPerFrame) {
    // Raised above the 1 s frame used below, so that the limit on fixed steps is what holds the
    // count at 5 and not a shortened frame.
    Time::setMaximumDeltaTime(10.0f);
    Time::setMaxFixedStepsPerFrame(5);
    auto* r = GameObject::Create("F")->AddComponent<Recorder>();
    // An empty frame lets the new component get through its start; what that logged is then
    // cleared.
    Engine::Frame(0.0);
    Recorder::journal.clear();
    Engine::Frame(1.0);
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "R.FixedUpdate"), 5);
    (void)r;
    // These settings are static, so they are set again here and do not carry over from this test.
    Time::setMaximumDeltaTime(1.0f / 3.0f);
    Time::setMaxFixedStepsPerFrame(16);
}
