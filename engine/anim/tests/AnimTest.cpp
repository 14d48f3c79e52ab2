// Animator state machine and camera-path playback.
#include "engine/anim/Animator.h"
#include "engine/anim/CameraPathAnimator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Both Transit transitions also test CurAnim, so one trigger can lead to different states.
// Breaking works by level instead: true enters Pressed from another state, and false leads from
// Pressed back to Stand.
const char* kPassenger = R"({
  "parameters": [{"name": "CurAnim", "type": "int"}, {"name": "Transit", "type": "trigger"},
                 {"name": "Breaking", "type": "bool"}],
  "default": "Stand",
  "states": [{"name": "Stand"}, {"name": "Walk", "loop": true},
             {"name": "Pressed", "length": 0.5,
              "curves": [{"path": "Handle", "property": "localEuler", "keys": [[0, 0,0,0], [0.5, 40,0,0]]}]}],
  "transitions": [
    {"from": "*", "to": "Walk", "when": [{"param": "Transit"}, {"param": "CurAnim", "op": "==", "value": 1}]},
    {"from": "*", "to": "Stand", "when": [{"param": "Transit"}, {"param": "CurAnim", "op": "==", "value": 0}]},
    {"from": "*", "to": "Pressed", "when": [{"param": "Breaking"}]},
    {"from": "Pressed", "to": "Stand", "when": [{"param": "Breaking", "op": "false"}]}]
})";

// Registers the parsed controller as an asset under a fixed name, so the tests can assign it by
// name with no file on disk.
class Anim : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto c = std::make_shared<AnimatorController>();
        std::string err;
        ASSERT_TRUE(AnimatorController::Parse(kPassenger, *c, err)) << err;
        // Assets::Add is given no separate name, so the clip's lookup name has to be on the object
        // before the call.
        c->name = "test/passenger";
        Assets::Add(typeid(AnimatorController), c);
    }
};

} // namespace

TEST_F(Anim, TriggerWithIntegerSelectsStateAndIsConsumed) {
    GameObject* go = GameObject::Create("Figure");
    auto* a = go->AddComponent<Animator>();
    a->controller = "test/passenger";
    // A frame runs before the default state is checked, giving the animator its chance to load the
    // controller.
    Engine::Frame(0.02);
    EXPECT_EQ(a->state(), "Stand");
    a->SetInteger("CurAnim", 1);
    EXPECT_EQ(a->state(), "Stand") << "the integer alone does not move the state";
    a->SetTrigger("Transit");
    // No frame runs after SetTrigger, so this requires the transition to happen within the call
    // itself.
    EXPECT_EQ(a->state(), "Walk");
    EXPECT_FALSE(a->IsTriggerSet("Transit"));
    a->SetInteger("CurAnim", 0);
    // The first transition consumed the trigger, so it must be set again for the move back to
    // Stand.
    a->SetTrigger("Transit");
    EXPECT_EQ(a->state(), "Stand");
}

TEST_F(Anim, BoolStateAnimatesAChildPose) {
    GameObject* go = GameObject::Create("Brake");
    GameObject* handle = GameObject::Create("Handle");
    // The curve's path is "Handle", so the pose can reach this object only as a child of that name
    // below the animator.
    handle->transform()->SetParent(go->transform(), false);
    auto* a = go->AddComponent<Animator>();
    a->controller = "test/passenger";
    Engine::Frame(0.02);
    a->SetBool("Breaking", true);
    EXPECT_EQ(a->state(), "Pressed");
    // 60 frames of 1/60 s make one second, twice the 0.5 s length of Pressed. The state does not
    // loop, so the last key's 40 degrees must be held.
    for (int i = 0; i < 60; ++i)
        Engine::Frame(1.0 / 60);
    EXPECT_NEAR(handle->transform()->localEulerAngles().x, 40.0f, 0.01f);
    a->SetBool("Breaking", false);
    EXPECT_EQ(a->state(), "Stand");
}

TEST_F(Anim, CameraPathPlaysSeeksAndFiresEvents) {
    GameObject* camObj = GameObject::Create("ActionCamera");
    camObj->AddComponent<Camera>();
    GameObject* pathObj = GameObject::Create("Path0");
    GameObject* listener = GameObject::Create("Listener");
    auto* p = pathObj->AddComponent<CameraPathAnimator>();
    p->target = Ref<Transform>(camObj->transform());
    p->points = {{0, 10, 0}, {10, 10, 0}, {20, 5, 0}};
    p->rotations = {{0, 90, 0}, {0, 90, 0}, {20, 90, 0}};
    p->duration = 2.0f;
    // Linear easing keeps progress and path fraction equal, so the positions below can be worked
    // out directly. Three points make two segments, which puts fraction 0.5 exactly on the second
    // point.
    p->easing = 0;
    p->eventFractions = {0.5f};
    p->eventTargets = {Ref<GameObject>(listener)};
    p->eventMethods = {"Reached"};

    p->Seek(0.0f);
    EXPECT_NEAR(camObj->transform()->position().x, 0.0f, 1e-4f);
    p->Seek(0.5f);
    EXPECT_NEAR(camObj->transform()->position().x, 10.0f, 1e-4f)
        << "the spline passes through its points";
    // Play continues from the current progress, so the path is rewound first.
    p->Seek(0.0f);
    p->Play();
    for (int i = 0; i < 60; ++i)
        Engine::Frame(1.0 / 60); // 1 s of 2
    EXPECT_NEAR(p->percentage, 0.5f, 0.01f);
    EXPECT_TRUE(p->isPlaying);
    // These 1.5 s bring the total to 2.5 s on a 2 s path, so playback must have stopped by itself
    // with the camera on the last point.
    for (int i = 0; i < 90; ++i)
        Engine::Frame(1.0 / 60);
    EXPECT_FALSE(p->isPlaying);
    EXPECT_NEAR(camObj->transform()->position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(camObj->transform()->position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(camObj->transform()->eulerAngles().x, 20.0f, 1e-2f);
}

// Found by the animator fuzz target: a parameter type that is not a string threw out of the
// loader and ended the program.
TEST(AnimatorFile, MalformedFilesAreRefusedWithAMessage) {
    // The second case has a length beyond the range of float and a number where a state name
    // belongs; the third lacks its closing brace. Each message is only a fragment, so the parser
    // may add context around it.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"parameters": [{"name": "A", "type": 3}], "states": [{"name": "S"}]})",
         "a value has the wrong type"},
        {R"({"states": [{"name": "S", "length": 1e300}], "default": 5})",
         "a value has the wrong type"},
        {R"({"states": [])", "not valid JSON"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
         "nests deeper than 64"},
    };
    for (const Case& c : cases) {
        // A fresh controller and error string for each case keep one refusal from passing on the
        // strength of an earlier message.
        AnimatorController a;
        std::string err;
        EXPECT_FALSE(AnimatorController::Parse(c.text, a, err)) << c.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.text << " -> " << err;
    }
}
