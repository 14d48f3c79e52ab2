// Joints with two continuations: the lead takes the branch whose colliders are enabled, the
// bodies behind follow the lead's route, and an end with no continuation derails the train.
#include "PhysicsFixture.h"

using namespace phystest;

namespace {

struct Junction {
    TrackPiece* trunk;
    TrackPiece* left;
    TrackPiece* right;
    Collider* leftBed;
    Collider* rightBed;
};

std::vector<Vector3> Branch(float side) {
    // Leaves the joint straight ahead and bends 20 m to the side over 60 m.
    std::vector<Vector3> pts;
    for (int i = 0; i <= 12; ++i) {
        const float z = 5.0f * i, u = z / 60.0f;
        pts.push_back({side * 20.0f * u * u, 0, 100 + z});
    }
    for (int i = 1; i <= 10; ++i)
        pts.push_back({side * 20.0f + side * 2.0f * i * 5.0f / 3.0f, 0, 160 + 5.0f * i});
    return pts;
}

Junction BuildJunction() {
    Junction j;
    j.trunk = Track("Trunk", Line({0, 0, 0}, {0, 0, 100}, 10));
    j.left = Track("Left", Branch(-1), true);
    j.right = Track("Right", Branch(1), true);
    j.leftBed =
        j.left->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Collider>();
    j.rightBed =
        j.right->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Collider>();
    j.rightBed->setEnabled(false);
    return j;
}

struct Consist {
    RailTrain* train;
    Rigidbody* lead;
    Rigidbody* last;
};

// A lead wheel set and two coaches 12 m apart, rolling at 10 m/s.
Consist Roll(float z) {
    GameObject* root = GameObject::Create("Train");
    root->transform()->setPosition({0, 0, z});
    auto* train = root->AddComponent<RailTrain>();
    Consist c{train, Body(root, "Lead", {0, 0.5f, 0}, 1, 0.5f), nullptr};
    Body(root, "Coach1", {0, 1.5f, -12}, 5);
    c.last = Body(root, "Coach2", {0, 1.5f, -24}, 5);
    for (Rigidbody* rb : train->gameObject()->GetComponentsInChildren<Rigidbody>()) {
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

class Junctions : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngine(); }
};

} // namespace

TEST_F(Junctions, EnabledBranchPicksTheWay) {
    enum class Switch { None, Colliders, PieceObjects };
    struct Case {
        const char* name;
        Switch how;
        float expectSide; // sign of x at the end of the branch
    };
    for (const Case& k : {Case{"left colliders enabled", Switch::None, -1},
                          Case{"switched right before the joint", Switch::Colliders, 1},
                          Case{"left piece deactivated", Switch::PieceObjects, 1}}) {
        SCOPED_TRACE(k.name);
        ResetEngine();
        Junction j = BuildJunction();
        Consist c = Roll(40);
        RunUntilLeadAt(c, 80);
        if (k.how == Switch::Colliders) {
            j.rightBed->setEnabled(true);
            j.leftBed->setEnabled(false);
        } else if (k.how == Switch::PieceObjects) {
            j.rightBed->setEnabled(true); // both branches' colliders on: the objects decide
            j.left->gameObject()->SetActive(false);
        }
        RunUntilLeadAt(c, 170);
        EXPECT_GT(c.lead->position().x * k.expectSide, 15.0f);
        EXPECT_EQ(c.train->leadPiece(), k.expectSide < 0 ? j.left : j.right);
        RunUntilLeadAt(c, 195);
        EXPECT_GT(c.last->position().x * k.expectSide, 10.0f);
        EXPECT_TRUE(c.train->onRails());
    }
}

TEST_F(Junctions, SwitchingAfterTheLeadPassedKeepsTheCoachesOnItsRoute) {
    Junction j = BuildJunction();
    Consist c = Roll(40);
    RunUntilLeadAt(c, 110); // the lead is on the left branch, the coaches still on the trunk
    ASSERT_LT(c.last->position().z, 100.0f);
    j.rightBed->setEnabled(true);
    j.leftBed->setEnabled(false);
    float maxX = 0;
    for (int i = 0; i < 2000 && c.last->position().z < 175; ++i) {
        Steps(1);
        maxX = std::max(maxX, c.last->position().x);
    }
    EXPECT_LT(c.last->position().x, -15.0f);
    EXPECT_LE(maxX, 1e-3f);
    EXPECT_TRUE(c.train->onRails());
}

TEST_F(Junctions, NoPassableContinuationDerailsIntoFreeBodies) {
    Junction j = BuildJunction();
    j.leftBed->setEnabled(false); // neither branch
    Consist c = Roll(40);
    RunUntilLeadAt(c, 99);
    for (int i = 0; i < 20 && c.train->onRails(); ++i)
        Steps(1);
    EXPECT_TRUE(c.train->derailed());
    EXPECT_FALSE(c.lead->onRails());
    const float y0 = c.lead->position().y;
    Steps(25);
    // The lead has gravity: it falls, still moving forward.
    c.lead->useGravity = true;
    Steps(25);
    EXPECT_LT(c.lead->position().y, y0 - 0.5f);
    EXPECT_GT(c.lead->position().z, 100.0f);
}
