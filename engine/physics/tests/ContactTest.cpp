// Trigger and collision callbacks: enter once, stay every step, exit once; colliders switched
// off while touching; the layer matrix; a train hitting a box that is then set loose.
#include "PhysicsFixture.h"

using namespace phystest;

namespace {

// Every test starts from a freshly initialised engine with one straight track along z from 0 to
// 2000 m, so a train's z can be read as its distance travelled. Tests that loop over cases reset
// the engine again for each case and must lay their own track before making a runner.
class Contacts : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetEngine();
        Track("Line", Line({0, 0, 0}, {0, 0, 2000}, 50));
    }
};

// A train whose engine body carries a box collider named "EngineCollider" and a recorder.
struct Runner {
    RailTrain* train;
    Rigidbody* engine;
    Recorder* rec;
};

// Builds the train as a root holding the RailTrain and a child holding the collider, the body and
// the recorder. The single step before setSpeed matters: a new train is put on its line at the end
// of a frame, so the speed is given to a train that already stands on the track. The root must lie
// within 10 m of the line to be placed.
Runner MakeRunner(float z, float speed, int layer = 0) {
    GameObject* root = GameObject::Create("Train");
    root->transform()->setPosition({0, 0, z});
    auto* train = root->AddComponent<RailTrain>();
    GameObject* eng = GameObject::Create("EngineCollider");
    eng->transform()->SetParent(root->transform(), false);
    eng->transform()->setLocalPosition({0, 1.5f, 0});
    eng->layer = layer;
    // Half the length is 2 m, so the nose runs 2 m ahead of the body's z. At local height 1.5 the
    // box spans y 0.5 to 2.5, which keeps it clear of ground whose top is at y 0.
    eng->AddComponent<BoxCollider>()->size = {2, 2, 4};
    auto* rb = eng->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* rec = eng->AddComponent<Recorder>();
    Steps(1);
    train->setSpeed(speed);
    return {train, rb, rec};
}

// The volume has no Rigidbody, so its callbacks depend on the other side bringing one. It reaches
// 1 m either way along z and spans y -0.5 to 3.5, enclosing the runner's height.
GameObject* Volume(const std::string& name, float z, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition({0, 1.5f, z});
    go->layer = layer;
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {4, 4, 2};
    box->isTrigger = true;
    go->AddComponent<Recorder>();
    return go;
}

} // namespace

TEST_F(Contacts, TriggerReportsEnterOnceStayEveryStepExitOnce) {
    GameObject* vol = Volume("Zone", 40);
    auto* rec = vol->GetComponent<Recorder>();
    Runner r = MakeRunner(20, 10);
    std::vector<std::string> perStep;
    // 300 steps of 0.02 s carry the train 60 m, from z 20 to about 80, well past the exit near z
    // 43. Only the last entry of a step is kept, so an enter and a stay delivered in the same step
    // would hide the enter and fail the order check below.
    for (int i = 0; i < 300; ++i) {
        size_t before = rec->entries.size();
        Steps(1);
        perStep.push_back(rec->entries.size() > before ? rec->entries.back().what : "");
    }
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
    EXPECT_EQ(rec->Count("TriggerExit"), 1);
    // Overlap while |z - 40| < 3 (4 m body, 2 m volume): about 0.6 s at 10 m/s.
    EXPECT_NEAR(rec->Count("TriggerStay"), 30, 2);
    // The stays come in one unbroken run between the enter and the exit.
    auto enter = std::find(perStep.begin(), perStep.end(), "TriggerEnter");
    auto exit = std::find(perStep.begin(), perStep.end(), "TriggerExit");
    // Guards the loop below: if the enter were missing or came after the exit, the iterator would
    // run past the end of the vector.
    ASSERT_LT(enter, exit);
    for (auto it = enter + 1; it != exit; ++it)
        EXPECT_EQ(*it, "TriggerStay");
    for (const auto& e : rec->entries)
        EXPECT_EQ(e.other, "EngineCollider");
    // The train's side hears the volume too.
    EXPECT_EQ(r.rec->Count("TriggerEnter"), 1);
    EXPECT_EQ(r.rec->entries.front().other, "Zone");
}

TEST_F(Contacts, DisabledTriggerReportsNothing) {
    GameObject* vol = Volume("Zone", 40);
    vol->GetComponent<Collider>()->setEnabled(false);
    MakeRunner(20, 10);
    // 200 steps take the train from z 20 to about 60, right through the volume, so silence is not
    // just a matter of never arriving.
    Steps(200);
    EXPECT_TRUE(vol->GetComponent<Recorder>()->entries.empty());
}

TEST_F(Contacts, SwitchingOffWhileInsideGivesTheExit) {
    struct Case {
        const char* name;
        void (*off)(GameObject*);
    };
    const Case cases[] = {
        {"collider disabled",
         [](GameObject* g) { g->GetComponent<Collider>()->setEnabled(false); }},
        {"object deactivated", [](GameObject* g) { g->SetActive(false); }},
        {"object destroyed", [](GameObject* g) { Destroy(g); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        Track("Line", Line({0, 0, 0}, {0, 0, 2000}, 50));
        GameObject* vol = Volume("Zone", 40);
        Ref<GameObject> keep(vol); // readable after a destroy
        // The volume now covers z 20 to 60 and the train creeps from 30 at 1 m/s, moving about 0.2
        // m in the ten steps. It cannot drive out, so an exit can only come from the switching
        // off.
        vol->GetComponent<BoxCollider>()->size = {4, 4, 40};
        Runner r = MakeRunner(30, 1);
        Steps(5);
        ASSERT_EQ(r.rec->Count("TriggerEnter"), 1);
        c.off(vol);
        Steps(5);
        // The train's recorder is the one checked in all three cases because its object stays
        // active whatever happens to the volume. The enter count must stay at 1, so switching off
        // may not cause a second enter.
        EXPECT_EQ(r.rec->Count("TriggerExit"), 1);
        EXPECT_EQ(r.rec->Count("TriggerEnter"), 1);
        // The volume's own behaviours hear it only while its object is active.
        if (vol->alive())
            EXPECT_EQ(vol->GetComponent<Recorder>()->Count("TriggerExit"),
                      vol->activeInHierarchy() ? 1 : 0);
    }
}

TEST_F(Contacts, LayerMatrixFollowsTheWheelRules) {
    struct Case {
        int a, b;
        bool collide;
    };
    const Case cases[] = {
        {0, 8, false}, {8, 8, true}, {8, 10, false}, {0, 10, false}, {10, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " with " + std::to_string(c.b));
        ResetEngine();
        Track("Line", Line({0, 0, 0}, {0, 0, 2000}, 50));
        Physics::IgnoreLayerCollision(0, 8, true);
        Physics::IgnoreLayerCollision(8, 8, false);
        Physics::IgnoreLayerCollision(8, 10, true);
        Physics::IgnoreLayerCollision(0, 10, true);
        Physics::IgnoreLayerCollision(10, 10, false);
        // Both argument orders are asked because the setting belongs to the pair, not to a
        // direction. For 0 with 8 the ignore flag is true, so both recorders must count 0 enters;
        // for 8 with 8 it is false and both count 1.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.a, c.b), !c.collide);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.b, c.a), !c.collide);
        GameObject* vol = Volume("Zone", 40, c.b);
        Runner r = MakeRunner(20, 10, c.a);
        // 150 steps bring the train from z 20 to about 50, beyond the far side of the volume.
        Steps(150);
        EXPECT_EQ(vol->GetComponent<Recorder>()->Count("TriggerEnter"), c.collide ? 1 : 0);
        EXPECT_EQ(r.rec->Count("TriggerEnter"), c.collide ? 1 : 0);
    }
}

TEST_F(Contacts, PinnedDummyReleasedByTheHitIsThrown) {
    GameObject* dummy = GameObject::Create("Dummy");
    dummy->tag = "DummyAI";
    dummy->transform()->setPosition({0, 1.5f, 60});
    dummy->AddComponent<BoxCollider>()->size = {2, 2, 2};
    auto* rb = dummy->AddComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezeAll;
    rb->useGravity = false;
    Runner r = MakeRunner(20, 15);
    r.rec->looseOnHit = true;
    // The nose meets the dummy's near face at z 59 when the train is at 57, so 37 m at 15 m/s
    // takes about 124 steps and 200 leave a margin. The loop ends once the recorder's collision
    // callback has cleared the constraints.
    for (int i = 0; i < 200 && rb->constraints != 0; ++i)
        Steps(1);
    ASSERT_EQ(rb->constraints, 0);
    Steps(10);
    // Faster than the train's own 15 m/s means the dummy was knocked ahead, not merely pushed
    // along.
    EXPECT_GT(rb->velocity().z, 15.0f);
}

TEST_F(Contacts, TrainHitsAnAIBodyThatFliesOffAndComesToRest) {
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->transform()->setPosition({0, -0.5f, 500});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 1200};

    GameObject* box = GameObject::Create("Car");
    box->tag = "AIBody";
    box->transform()->setPosition({0.5f, 1.0f, 60});
    // The car starts as a static collider resting on the ground, with no Rigidbody. The recorder
    // adds one inside the collision callback, so a body is created while the step's callbacks are
    // being delivered.
    box->AddComponent<BoxCollider>()->size = {2, 2, 2};

    Runner r = MakeRunner(20, 15);
    r.rec->looseOnHit = true;
    for (int i = 0; i < 200 && !box->GetComponent<Rigidbody>(); ++i)
        Steps(1);
    ASSERT_NE(box->GetComponent<Rigidbody>(), nullptr);
    ASSERT_GE(r.rec->Count("CollisionEnter"), 1);
    // Dereferencing the search result relies on the ASSERT_GE above, which stops the test when
    // there is no such entry.
    const auto& hit =
        *std::find_if(r.rec->entries.begin(), r.rec->entries.end(),
                      [](const Recorder::Entry& e) { return e.what == "CollisionEnter"; });
    EXPECT_EQ(hit.other, "Car");
    EXPECT_EQ(hit.tag, "AIBody");
    EXPECT_GT(hit.contacts, 0);

    Steps(10);
    auto* rb = box->GetComponent<Rigidbody>();
    EXPECT_GT(rb->velocity().z, 15.0f); // thrown ahead of the train
    // It comes to rest on the ground: resting on its 2 m box, y = 1.
    for (int i = 0; i < 1000 && !rb->IsSleeping(); ++i)
        Steps(1);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    // The box is a 2 m cube, so its centre rests at y 1 whichever face it lands on.
    EXPECT_NEAR(box->transform()->position().y, 1.0f, 0.1f);
    EXPECT_GT(box->transform()->position().z, 70.0f);
}

// A moved collider without a body reports nothing, a kinematic body reports only against triggers,
// and a free body reports against both kinds of target.
TEST_F(Contacts, WhichPairsReport) {
    // A mover slides (or falls) through a target; the target's recorder counts enters.
    enum class Mover { Static, Kinematic, Free };
    struct Case {
        const char* name;
        Mover mover;
        bool targetTrigger;
        int enters;
        const char* kind;
    };
    const Case cases[] = {
        {"static collider moved through a trigger", Mover::Static, true, 0, ""},
        {"kinematic body through a trigger", Mover::Kinematic, true, 1, "TriggerEnter"},
        {"kinematic body through a solid collider", Mover::Kinematic, false, 0, ""},
        {"free body falling on a solid collider", Mover::Free, false, 1, "CollisionEnter"},
        {"free body falling through a trigger", Mover::Free, true, 1, "TriggerEnter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEngine();
        GameObject* target = GameObject::Create("Target");
        target->transform()->setPosition({0, 0, 0});
        auto* box = target->AddComponent<BoxCollider>();
        box->size = {4, 1, 4};
        box->isTrigger = c.targetTrigger;
        auto* rec = target->AddComponent<Recorder>();
        GameObject* mover = GameObject::Create("Mover");
        mover->transform()->setPosition({0, 3, 0});
        mover->AddComponent<SphereCollider>();
        if (c.mover != Mover::Static) {
            auto* rb = mover->AddComponent<Rigidbody>();
            rb->isKinematic = c.mover == Mover::Kinematic;
        }
        // Static and kinematic movers are shifted 0.1 m before each step, from y 3 to about -3,
        // passing right through the 1 m thick target. The free mover is left to gravity.
        for (int i = 0; i < 60; ++i) {
            if (c.mover != Mover::Free) mover->transform()->Translate({0, -0.1f, 0}, true);
            Steps(1);
        }
        EXPECT_EQ(rec->Count(c.kind), c.enters);
        // Cases that expect no enter demand an empty journal, which also rules out stray stays and
        // exits.
        if (c.enters == 0)
            EXPECT_TRUE(rec->entries.empty());
        else
            EXPECT_EQ(rec->entries.front().other, "Mover");
    }
}

// The crate starts inside the zone, drops 0.1 m onto the ground and falls asleep there. The
// further 50 steps, one second, check that a sleeping body still counts as overlapping: no exit,
// and no second enter.
TEST_F(Contacts, ABodyAsleepInATriggerStaysInside) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* vol = GameObject::Create("Zone");
    vol->transform()->setPosition({0, 1, 0});
    auto* box = vol->AddComponent<BoxCollider>();
    box->size = {6, 2, 6};
    box->isTrigger = true;
    auto* rec = vol->AddComponent<Recorder>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->setPosition({0, 0.6f, 0});
    crate->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<Rigidbody>();
    for (int i = 0; i < 400 && !rb->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(rb->IsSleeping());
    Steps(50);
    EXPECT_EQ(rec->Count("TriggerEnter"), 1);
    EXPECT_EQ(rec->Count("TriggerExit"), 0);
}
