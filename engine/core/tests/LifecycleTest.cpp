// Frame order and activation hooks, checked through a behaviour that journals its callbacks.
#include "CoreTestTypes.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;
using coretest::Recorder;

namespace {

std::vector<std::string> Take() {
    auto j = Recorder::journal;
    Recorder::journal.clear();
    return j;
}

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { coretest::ResetEngine(); }
};

} // namespace

TEST_F(Lifecycle, FirstFramesRunHooksInDocumentedOrder) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run as the component joins an active object.
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Awake", "R.OnEnable"}));

    // One 0.02 s frame: Start first, then the fixed step, the update and the late update.
    Engine::Frame(0.02);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));

    // A short frame has no fixed step; a long one has several, all before the update.
    Engine::Frame(0.01);
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.Update", "R.LateUpdate"}));
    Engine::Frame(0.05);
    EXPECT_EQ(Take(), (std::vector<std::string>{"R.FixedUpdate", "R.FixedUpdate", "R.FixedUpdate",
                                                "R.Update", "R.LateUpdate"}));
}

TEST_F(Lifecycle, ActivationInHierarchyDrivesEnableAndDisable) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* r = child->AddComponent<Recorder>();
    r->label = "C";
    Take();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));

    // No updates while inactive; a self-deactivated child stays off when the parent returns.
    Engine::Frame(0.02);
    EXPECT_TRUE(Take().empty());
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(Take().empty());
    child->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnEnable"}));

    // A disabled behaviour gets no updates but its object stays active.
    r->setEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
    Engine::Frame(0.02);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, AwakeWaitsForFirstActivation) {
    GameObject* go = GameObject::Create("Late");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->label = "L";
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"L.Awake", "L.OnEnable"}));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"L.OnDisable", "L.OnEnable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtEndOfFrame) {
    GameObject* go = GameObject::Create("D");
    auto* r = go->AddComponent<Recorder>();
    r->label = "D";
    Ref<GameObject> ref(go);
    Engine::Frame(0.02);
    Take();
    Destroy(go);
    EXPECT_TRUE(ref); // still there until the frame ends
    Engine::Frame(0.02);
    EXPECT_FALSE(ref);
    auto j = Take();
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[j.size() - 2], "D.OnDisable");
    EXPECT_EQ(j.back(), "D.OnDestroy");
    Engine::Frame(0.02);
    EXPECT_TRUE(Take().empty());
}
