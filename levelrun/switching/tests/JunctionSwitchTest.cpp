// A rail train through a junction volume: the branch it takes follows the level controller's
// turn requests while its engine is inside the volume, and the junction's default otherwise.
#include "engine/core/Log.h"
#include "engine/physics/tests/PhysicsFixture.h"
#include "levelrun/TrainController.h"
#include "levelrun/switching/TurnManager.h"

using namespace phystest;

namespace {

struct Junction {
    TrackPiece* left;
    TrackPiece* right;
    TurnManager* turns;
};

std::vector<Vector3> Branch(float side) {
    // Leaves the joint at z 100 straight ahead and bends 20 m to the side over 60 m.
    std::vector<Vector3> pts;
    for (int i = 0; i <= 12; ++i) {
        const float z = 5.0f * i, u = z / 60.0f;
        pts.push_back({side * 20.0f * u * u, 0, 100 + z});
    }
    for (int i = 1; i <= 10; ++i)
        pts.push_back({side * 20.0f + side * 2.0f * i * 5.0f / 3.0f, 0, 160 + 5.0f * i});
    return pts;
}

// Both branches start with their colliders on; the junction's enable sets one of them.
Junction BuildJunction(bool defaultLeft) {
    Track("Trunk", Line({0, 0, 0}, {0, 0, 100}, 10));
    Junction j{Track("Left", Branch(-1), true), Track("Right", Branch(1), true), nullptr};
    GameObject* volume = GameObject::Create("Junction");
    volume->SetActive(false);
    volume->transform()->setPosition({0, 0, 85}); // covers the approach, z 70 to 100
    auto* box = volume->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {8, 8, 30};
    j.turns = volume->AddComponent<TurnManager>();
    j.turns->LeftTrack = Ref<Transform>(j.left->transform());
    j.turns->RightTrack = Ref<Transform>(j.right->transform());
    j.turns->DefaultLeft = defaultLeft;
    volume->SetActive(true);
    return j;
}

// An engine wheel set named as the track triggers expect and one coach, rolling at 10 m/s.
struct Consist {
    RailTrain* train;
    Rigidbody* lead;
};

Consist Roll(float z) {
    GameObject* root = GameObject::Create("Train");
    root->transform()->setPosition({0, 0, z});
    auto* train = root->AddComponent<RailTrain>();
    Consist c{train, Body(root, "EngineCollider", {0, 0.5f, 0}, 1, 0.5f)};
    Body(root, "Coach", {0, 1.5f, -12}, 5);
    for (Rigidbody* rb : root->GetComponentsInChildren<Rigidbody>()) {
        rb->maxAngularVelocity = 100;
        rb->useGravity = false;
    }
    Steps(1);
    train->setSpeed(10);
    return c;
}

void RunUntilLeadAt(Consist& c, float z) {
    for (int i = 0; i < 2000 && c.lead->position().z < z; ++i)
        Steps(1);
}

class JunctionSwitch : public ::testing::Test {
  protected:
    TrainController* tc = nullptr;
    void SetUp() override { Reset(); }
    void TearDown() override { TrainController::instance.reset(); }
    void Reset() {
        ResetEngine();
        Log::SetConsoleEnabled(false);
        tc = GameObject::Create("GameManager")->AddComponent<TrainController>();
    }
};

} // namespace

TEST_F(JunctionSwitch, BranchFollowsTheRequestHeldWhileTheEngineIsInside) {
    enum class When { Never, BeforeVolume, BeforeThenCleared, AfterVolume };
    struct Case {
        const char* name;
        bool defaultLeft;
        bool left, right; // the request
        When when;
        bool takesLeft;
        int turnRightLines;
    };
    const Case cases[] = {
        {"default left, no request", true, false, false, When::Never, true, 0},
        {"default right, no request", false, false, false, When::Never, false, 0},
        {"right requested before the junction", true, false, true, When::BeforeVolume, false, 1},
        {"left requested before the junction", false, true, false, When::BeforeVolume, true, 0},
        {"both flags set: right applied second wins", true, true, true, When::BeforeVolume, false,
         1},
        {"right request cleared before the junction", true, false, true, When::BeforeThenCleared,
         true, 0},
        {"right request after the engine left the volume", true, false, true, When::AfterVolume,
         true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Reset();
        Junction j = BuildJunction(k.defaultLeft);
        Consist c = Roll(20);
        if (k.when != When::AfterVolume && k.when != When::Never) {
            tc->LeftTurn = k.left;
            tc->RightTurn = k.right;
        }
        RunUntilLeadAt(c, 50);
        if (k.when == When::BeforeThenCleared) tc->resetTurns();
        Log::Mark();
        RunUntilLeadAt(c, 105);
        // Into the branch, past the volume: a late request has no junction to switch.
        if (k.when == When::AfterVolume) {
            tc->LeftTurn = k.left;
            tc->RightTurn = k.right;
        }
        RunUntilLeadAt(c, 170);
        EXPECT_EQ(c.train->leadPiece(), k.takesLeft ? j.left : j.right);
        EXPECT_GT(c.lead->position().x * (k.takesLeft ? -1 : 1), 15.0f);
        EXPECT_TRUE(c.train->onRails());
        EXPECT_EQ(Log::CountSinceMark("TurnRight") > 0, k.turnRightLines > 0);
    }
}
