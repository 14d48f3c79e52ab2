// The switching triggers called as the physics calls them: the junction's default and its
// requests, the HUD arrows, the reset message and the track swaps; other bodies are ignored.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"
#include "levelrun/switching/MakeTrackTrue.h"
#include "levelrun/switching/TrackCustomizer.h"
#include "levelrun/switching/TurnIndicator.h"
#include "levelrun/switching/TurnManager.h"
#include "levelrun/switching/TurnReset.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts the "ResetTurnLiver" messages its object receives.
class ResetCounter : public Behaviour {
  public:
    int resets = 0;
    void ResetTurnLiver() { ++resets; }
};

// Each test builds its triggers by hand and calls their handlers directly, so no physics step is
// involved. The two bodies are equal box colliders whose objects differ in name alone, which is
// what a trigger has to tell them apart by.
class SwitchTriggers : public enginetest::EngineFixture {
  protected:
    TrainController* tc = nullptr;
    Collider* engineBody = nullptr;
    Collider* otherBody = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        tc = GameObject::Create("GameManager")->AddComponent<TrainController>();
        engineBody = GameObject::Create("EngineCollider")->AddComponent<BoxCollider>();
        otherBody = GameObject::Create("Coach")->AddComponent<BoxCollider>();
    }
    // The two instance references are static and outlive a test, so they are cleared before the
    // base fixture takes the engine down. Otherwise the next test could start with a reference
    // from this one.
    void TearDown() override {
        TrainController::instance.reset();
        TrainSelfControll::instance.reset();
        EngineFixture::TearDown();
    }
    // Advances game time in steps of 1/60 s, so 120 frames are 2 s.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(1.0 / 60);
    }
    // A branch transform with two track colliders below it, one of them on an inactive piece.
    static Transform* Branch(const std::string& name, std::vector<Collider*>& beds) {
        GameObject* root = GameObject::Create(name);
        for (int i = 0; i < 2; ++i) {
            GameObject* piece = GameObject::Create(name + std::to_string(i));
            piece->transform()->SetParent(root->transform(), false);
            beds.push_back(piece->AddComponent<BoxCollider>());
        }
        // Switched off after its collider has joined the list. A junction that searched active
        // objects alone would miss this collider, and AllEnabled would then fail for the branch.
        beds.back()->gameObject()->SetActive(false);
        return root->transform();
    }
    // Reads each collider's own flag, not whether its object is active, so the inactive piece
    // counts too. An empty list passes for either value.
    static bool AllEnabled(const std::vector<Collider*>& beds, bool enabled) {
        for (Collider* c : beds)
            if (c->enabled() != enabled) return false;
        return true;
    }
};

} // namespace

ENGINE_REGISTER_TYPE(ResetCounter, engine::Behaviour) {
    // The string must equal the message TurnReset broadcasts, or the counter would stay at 0.
    type.method("ResetTurnLiver", &ResetCounter::ResetTurnLiver);
}

TEST_F(SwitchTriggers, JunctionSetsItsDefaultAndAppliesRequestsOnlyForTheEngine) {
    std::vector<Collider*> left, right;
    GameObject* volume = GameObject::Create("Junction");
    // The volume stays inactive while the fields are filled in, because the junction sets its
    // default branch on being enabled. Activating it first would run OnEnable with both tracks
    // unset.
    volume->SetActive(false);
    auto* turns = volume->AddComponent<TurnManager>();
    turns->LeftTrack = Ref<Transform>(Branch("Left", left));
    turns->RightTrack = Ref<Transform>(Branch("Right", right));
    turns->DefaultLeft = false;
    volume->SetActive(true);
    EXPECT_TRUE(AllEnabled(right, true)) << "inactive pieces below the branch are set too";
    EXPECT_TRUE(AllEnabled(left, false));

    tc->turnLeft(true);
    turns->OnTriggerStay(*otherBody);
    EXPECT_TRUE(AllEnabled(left, false)) << "a coach in the volume switches nothing";
    turns->OnTriggerStay(*engineBody);
    EXPECT_TRUE(AllEnabled(left, true));
    EXPECT_TRUE(AllEnabled(right, false));

    tc->resetTurns();
    turns->OnTriggerStay(*engineBody);
    EXPECT_TRUE(AllEnabled(left, true)) << "no request keeps the branch";

    Log::Mark();
    // False asks for the right branch; it does not withdraw the request, which is what resetTurns
    // does.
    tc->turnLeft(false);
    turns->OnTriggerStay(*engineBody);
    EXPECT_TRUE(AllEnabled(right, true));
    EXPECT_TRUE(AllEnabled(left, false));
    EXPECT_EQ(Log::CountSinceMark("TurnRight"), 1);
}

TEST_F(SwitchTriggers, JunctionWithoutABranchReportsAndKeepsTheOther) {
    std::vector<Collider*> left;
    GameObject* volume = GameObject::Create("Junction");
    volume->SetActive(false);
    auto* turns = volume->AddComponent<TurnManager>();
    turns->LeftTrack = Ref<Transform>(Branch("Left", left));
    turns->DefaultLeft = true;
    // Marked before the activation, since the report is expected from OnEnable, where the default
    // branch is set. RightTrack is left unset on purpose.
    Log::Mark();
    volume->SetActive(true);
    EXPECT_EQ(Log::CountSinceMark("RightTrack is not set"), 1);
    // The right request still disables the left branch's colliders, although there is no right
    // branch to enable in exchange.
    tc->turnLeft(false);
    turns->OnTriggerStay(*engineBody);
    EXPECT_TRUE(AllEnabled(left, false));
}

TEST_F(SwitchTriggers, ArrowsShowForFourSecondsAndTheFirstHideTakesBoth) {
    GameObject* arrowLeft = GameObject::Create("ArrowLeft");
    GameObject* arrowRight = GameObject::Create("ArrowRight");
    arrowLeft->SetActive(false);
    arrowRight->SetActive(false);
    // Index 0 is the left arrow and index 1 the right one.
    tc->TurnIndicators = {Ref<GameObject>(arrowLeft), Ref<GameObject>(arrowRight)};
    auto* leftTrigger = GameObject::Create("LeftArrowTrigger")->AddComponent<TurnIndicator>();
    leftTrigger->isLeft = true;
    auto* rightTrigger = GameObject::Create("RightArrowTrigger")->AddComponent<TurnIndicator>();

    leftTrigger->OnTriggerEnter(*otherBody);
    EXPECT_FALSE(arrowLeft->activeSelf());
    leftTrigger->OnTriggerEnter(*engineBody);
    EXPECT_TRUE(arrowLeft->activeSelf());
    EXPECT_FALSE(arrowRight->activeSelf());
    Frames(120); // 2 s
    rightTrigger->OnTriggerEnter(*engineBody);
    EXPECT_TRUE(arrowLeft->activeSelf());
    EXPECT_TRUE(arrowRight->activeSelf());
    // 120 + 125 frames are 245, about 4.08 s after the left arrow appeared but just 2.08 s after
    // the right one. The right arrow's own four seconds are not over, so its hiding here comes
    // from the left arrow's timer.
    Frames(125); // past the first hide, 4 s after the left arrow
    EXPECT_FALSE(arrowLeft->activeSelf());
    EXPECT_FALSE(arrowRight->activeSelf());
}

TEST_F(SwitchTriggers, ResetTriggerMessagesTheWholeTrainOnceAndGoes) {
    GameObject* train = GameObject::Create("Train");
    train->AddComponent<TrainSelfControll>();
    GameObject* lever = GameObject::Create("TurnLever");
    lever->transform()->SetParent(train->transform(), false);
    auto* counter = lever->AddComponent<ResetCounter>();
    GameObject* trigger = GameObject::Create("TurnReset");
    auto* reset = trigger->AddComponent<TurnReset>();
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> triggerRef(trigger);

    reset->OnTriggerEnter(*otherBody);
    // A frame runs before the checks, so a wrongly requested destruction would have taken effect
    // by now.
    Frames(1);
    EXPECT_EQ(counter->resets, 0);
    EXPECT_TRUE(triggerRef);
    reset->OnTriggerEnter(*engineBody);
    Frames(1);
    EXPECT_EQ(counter->resets, 1);
    EXPECT_FALSE(triggerRef);
}

TEST_F(SwitchTriggers, TrackSwapsOnEveryEntryAndMeshPairIsSetWhenEnabled) {
    GameObject* oldPiece = GameObject::Create("OldPiece");
    GameObject* newPiece = GameObject::Create("NewPiece");
    auto* swap = GameObject::Create("Swap")->AddComponent<TrackCustomizer>();
    swap->TracksToDisable = {Ref<GameObject>(oldPiece)};
    swap->TracksToEnable = {Ref<GameObject>(newPiece)};
    newPiece->SetActive(false);

    swap->OnTriggerEnter(*otherBody);
    EXPECT_TRUE(oldPiece->activeSelf());
    swap->OnTriggerEnter(*engineBody);
    EXPECT_FALSE(oldPiece->activeSelf());
    EXPECT_TRUE(newPiece->activeSelf());
    // Both pieces are put back by hand, so the second entry has something to change.
    oldPiece->SetActive(true);
    newPiece->SetActive(false);
    swap->OnTriggerEnter(*engineBody);
    EXPECT_FALSE(oldPiece->activeSelf()) << "it acts on every entry";
    EXPECT_TRUE(newPiece->activeSelf());

    auto* oldMesh = oldPiece->AddComponent<MeshCollider>();
    auto* newMesh = newPiece->AddComponent<MeshCollider>();
    // The old mesh starts disabled, the opposite of what is expected after the pair is activated,
    // so the check proves that MakeTrackTrue switched it.
    oldMesh->setEnabled(false);
    GameObject* pair = GameObject::Create("Pair");
    pair->SetActive(false);
    auto* make = pair->AddComponent<MakeTrackTrue>();
    make->OldTrackLeft = Ref<GameObject>(oldPiece);
    make->NewTrackLeft = Ref<GameObject>(newPiece);
    pair->SetActive(true);
    EXPECT_TRUE(oldMesh->enabled());
    EXPECT_FALSE(newMesh->enabled());
}
