// Track rules driven through real trigger volumes: a kinematic stand-in for the player train
// (a body carrying CheckCollisions with its "EngineCollider" child carrying EngineCollision)
// is moved along +Z through speed zones, XP triggers, signals, crossings and camera stands.
#include "cameras/WayPoint.h"
#include "cameras/WayPointContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "levelrun/TrainController.h"
#include "levelrun/trackrules/CheckCollisions.h"
#include "levelrun/trackrules/EngineCollision.h"
#include "levelrun/trackrules/HornZone.h"
#include "levelrun/trackrules/Signal.h"
#include "levelrun/trackrules/SpeedZone.h"
#include "levelrun/trackrules/TrainWayProgress.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Fixture with a controller in a known state and helpers that place trigger volumes and move the
// train through them. Table tests call SetUp and TearDown again for each row, between the pair
// gtest runs itself. SetUp must therefore work on a fixture already set up, and TearDown on one
// already torn down.
class TrackRules : public enginetest::EngineFixture {
  protected:
    TrainController* tc = nullptr;
    Text* msg = nullptr;
    GameObject* body = nullptr;   // the train body (CheckCollisions)
    GameObject* engine = nullptr; // its "EngineCollider" (EngineCollision)

    void SetUp() override {
        EngineFixture::SetUp();
        // The controller never wakes: its fields and operations are used as the rules use them.
        GameObject* gm = GameObject::Create("GameManager");
        gm->SetActive(false);
        tc = gm->AddComponent<TrainController>();
        // Set by hand because the rules reach the controller through this static; TearDown resets
        // it so that no later test sees a stale one.
        TrainController::instance = Ref<TrainController>(tc);
        GameObject* banner = GameObject::Create("msgText");
        // The banner starts hidden, so finding it active later proves that a message was shown.
        banner->SetActive(false);
        msg = banner->AddComponent<Text>();
        tc->msgText = Ref<Text>(msg);
        tc->SpeedLimitText = Ref<Text>(GameObject::Create("SpeedLimitText")->AddComponent<Text>());
        tc->CurLevel = 3;
        // Log counts in the tests start from this mark.
        Log::Mark();
    }
    void TearDown() override {
        TrainController::instance.reset();
        // The time scale is global, so a changed value would carry over into the next test.
        Time::setTimeScale(1);
        EngineFixture::TearDown();
    }
    static void Run(float seconds) {
        // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame,
        // so 5.1 s gives 306 frames even if the product lands just below that.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i)
            Frame();
    }

    /// The stand-in train at z: a kinematic body with an optional collider of its own and the
    /// child "EngineCollider" (2 × 2 × 4 m) that track triggers react to.
    void MakeTrain(float z, bool bodyCollider = false) {
        body = GameObject::Create("Engine");
        body->tag = "Playerbody";
        // The height of 1.5 matches that of the trigger boxes, so only z decides whether the train
        // touches one.
        body->transform()->setPosition({0, 1.5f, z});
        auto* rb = body->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
        if (bodyCollider) body->AddComponent<BoxCollider>()->size = {2.5f, 2, 6};
        body->AddComponent<CheckCollisions>();
        engine = GameObject::Create("EngineCollider");
        // The child has no offset of its own, so its box is centred on the body and reaches from z
        // - 2 to z + 2.
        engine->transform()->SetParent(body->transform(), false);
        engine->AddComponent<BoxCollider>()->size = {2, 2, 4};
        engine->AddComponent<EngineCollision>();
    }
    /// Moves the train to z and runs frames enough for physics steps.
    void DriveTo(float z, int frames = 3) {
        body->transform()->setPosition({0, 1.5f, z});
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    /// Drives from the current z to `to` in 1 m steps, one physics step or more each.
    void DriveThrough(float to) {
        // Starts from wherever the body stands, so calls can be chained, and does nothing when the
        // train is already at or past the target. Engine box and triggers are both 4 m long, so 1
        // m steps cannot jump over a volume.
        for (float z = body->transform()->position().z; z < to; z += 1.0f)
            DriveTo(z + 1.0f, 2);
    }
    // Creates a trigger 4 m long centred on z. With the engine's own 2 m half length they overlap
    // while the centres are less than 4 m apart: a trigger at 20 is touched between 16 and 24. It
    // is static so that its address can be handed to MakeCrossing.
    static GameObject* TriggerBox(const std::string& name, float z, GameObject* parent = nullptr,
                                  const char* tag = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        if (tag) go->tag = tag;
        // This sets the world position after parenting, so z is a place on the track whatever the
        // parent.
        go->transform()->setPosition({0, 1.5f, z});
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {6, 6, 4};
        box->isTrigger = true;
        return go;
    }
    static float GateZ(GameObject* gate) {
        // Euler angles may come back as 0 to 360. A gate resting a hair below zero would read
        // 359.99, which becomes -0.01 here and passes a comparison with 0.
        float z = gate->transform()->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(TrackRules, XPTriggerRewardsDrivingWithinTheLimitPlusOne) {
    struct Case {
        int level, limit, speed, startXP, expectXP;
    };
    // Levels 3 and 10 earn 5, levels 11 and 20 earn 10. At a limit of 50, speed 51 still earns
    // while 52 costs 8 (20 becomes 12). In the last row 5 - 8 would give -3, so 0 is expected.
    const Case cases[] = {
        {3, 50, 50, 0, 5},  {3, 50, 51, 0, 5},   {3, 50, 52, 20, 12},
        {10, 50, 51, 0, 5}, {11, 50, 51, 0, 10}, {11, 50, 52, 20, 12},
        {20, 80, 0, 0, 10}, {3, 50, 90, 5, 0}, // XP never drops below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " speed " + std::to_string(c.speed));
        // Each row gets a fresh scene, since the trigger of the previous row is used up.
        SetUp();
        tc->CurLevel = c.level;
        tc->curSpeedLimit = c.limit;
        tc->Speed = c.speed;
        tc->TotalXP = c.startXP;
        MakeTrain(0);
        GameObject* xp = TriggerBox("XPTrigger", 20, nullptr, "XPTrigger");
        DriveThrough(40);
        EXPECT_EQ(tc->TotalXP, c.expectXP);
        EXPECT_FALSE(xp->activeSelf()) << "an XP trigger counts once";
        TearDown();
    }
}

TEST_F(TrackRules, TriggersWithOtherTagsOrOtherBodiesChangeNothing) {
    MakeTrain(0);
    GameObject* plain = TriggerBox("Scenery", 10);
    GameObject* coach = GameObject::Create("Coach"); // another body: has no EngineCollision
    coach->AddComponent<Rigidbody>()->isKinematic = true;
    coach->AddComponent<BoxCollider>()->size = {2, 2, 4};
    coach->transform()->setPosition({0, 1.5f, 30});
    GameObject* xp = TriggerBox("XPTrigger", 30, nullptr, "XPTrigger");
    // Twelve frames give physics time to report the coach, which already stands in the XP trigger.
    Run(0.2f);
    EXPECT_TRUE(xp->activeSelf());
    // The engine's front ends at 22, short of the XP trigger that begins at 28, so only the
    // untagged volume is crossed.
    DriveThrough(20);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_EQ(tc->TotalXP, 0);
    // No zone ran, so this is the limit the controller started with.
    EXPECT_EQ(tc->curSpeedLimit, 50);
}

TEST_F(TrackRules, SpeedZoneSetsTheLimitAndLeavesItsBoardStanding) {
    MakeTrain(0);
    GameObject* zone = TriggerBox("SpeedZone", 20, nullptr, "SpeedZone");
    // Kept inactive until the fields are set, because the text is written on the first enable
    // only.
    zone->SetActive(false);
    auto* sz = zone->AddComponent<SpeedZone>();
    sz->Limit = 80;
    GameObject* board = GameObject::Create("Board");
    board->transform()->SetParent(zone->transform(), false);
    // The sideways offset gives the later position check something to lose if detaching the board
    // moved it.
    board->transform()->setLocalPosition({4, 0, 0});
    GameObject* label = GameObject::Create("Label");
    label->transform()->SetParent(board->transform(), false);
    auto* mesh = label->AddComponent<TextMesh>();
    sz->SpeedText = Ref<GameObject>(label);
    sz->Board = Ref<GameObject>(board);
    zone->SetActive(true);
    EXPECT_EQ(mesh->text, "80");

    // A second zone, with neither text nor board, replaces the limit.
    GameObject* zone2 = TriggerBox("SpeedZone2", 50, nullptr, "SpeedZone");
    // This zone has no text object, so it does not matter whether Limit is set before or after the
    // first enable.
    zone2->AddComponent<SpeedZone>()->Limit = 40;

    // The front stops at 32, well before the second zone begins at 48, so the first limit can be
    // checked alone.
    DriveThrough(30);
    EXPECT_EQ(tc->curSpeedLimit, 80);
    EXPECT_EQ(tc->SpeedLimitText->text, "80");
    EXPECT_FALSE(zone->activeSelf());
    // The board's own flag would stay true even under the switched-off zone; only the hierarchy
    // state shows that it was detached.
    EXPECT_TRUE(board->activeInHierarchy()) << "the sign stays in the world";
    EXPECT_NEAR(board->transform()->position().x, 4, 1e-4);
    EXPECT_NEAR(board->transform()->position().z, 20, 1e-4);
    EXPECT_EQ(mesh->text, "80");

    DriveThrough(60);
    EXPECT_EQ(tc->curSpeedLimit, 40);
    EXPECT_EQ(tc->SpeedLimitText->text, "40");
    EXPECT_FALSE(zone2->activeSelf());

    // A trigger tagged "SpeedZone" without its component is a content slip: no limit, a warning.
    TriggerBox("Untended", 70, nullptr, "SpeedZone");
    DriveThrough(80);
    EXPECT_EQ(tc->curSpeedLimit, 40);
    EXPECT_EQ(Log::CountSinceMark("has no SpeedZone component"), 1);
}

TEST_F(TrackRules, RedSignalFinesOnlyTheFirstCrossingOfItsFineTrigger) {
    GameObject* sig = GameObject::Create("Signal");
    // Inactive while the references are wired, since the first enable must find the red lamp to
    // switch it off.
    sig->SetActive(false);
    auto* s = sig->AddComponent<Signal>();
    GameObject* red = GameObject::Create("Red");
    GameObject* green = GameObject::Create("Green");
    GameObject* fine = TriggerBox("Fine", 20);
    fine->AddComponent<FineTrigger>();
    // Enabling the signal does not touch the fine trigger, so it is disarmed by hand.
    fine->SetActive(false);
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetParent(sig->transform(), false);
    // The gate starts raised, which gives Stop a full 90° to turn.
    gate->transform()->setLocalEulerAngles({0, 0, 90});
    s->RedLight = Ref<GameObject>(red);
    s->GreenLight = Ref<GameObject>(green);
    s->FineTrigger = Ref<GameObject>(fine);
    s->Gate = Ref<GameObject>(gate);
    sig->SetActive(true);
    EXPECT_FALSE(red->activeSelf()) << "the red lamp is off at first";
    EXPECT_TRUE(green->activeSelf());

    s->Stop();
    EXPECT_TRUE(red->activeSelf());
    EXPECT_FALSE(green->activeSelf());
    EXPECT_TRUE(fine->activeSelf());
    // Halfway through the 5 s turn the gate must still be clearly above 0, which rules out a jump.
    Run(2.5f);
    EXPECT_GT(GateZ(gate), 0.5f) << "the gate turns over 5 s";
    // Together with the first wait this makes 5.1 s, just past the end of the turn.
    Run(2.6f);
    EXPECT_NEAR(GateZ(gate), 0, 0.01);

    // A coach crossing the armed trigger is not the engine.
    GameObject* coach = GameObject::Create("Coach");
    coach->AddComponent<Rigidbody>()->isKinematic = true;
    coach->AddComponent<BoxCollider>()->size = {2, 2, 4};
    coach->transform()->setPosition({0, 1.5f, 20});
    Run(0.2f);
    // The component would be gone if the coach had set off the fine.
    EXPECT_TRUE(fine->GetComponent<FineTrigger>() != nullptr);
    coach->SetActive(false);

    // Starting at 250 leaves room for the whole fine, so the floor at 0 cannot hide a wrong
    // amount.
    tc->TotalXP = 250;
    MakeTrain(0);
    DriveThrough(40);
    EXPECT_EQ(tc->TotalXP, 150);
    EXPECT_EQ(msg->text, "Signal Crossed \"-100XP");
    // "Signal Crossed " has 15 characters, the quote is 1 and "-100XP" has 6.
    EXPECT_EQ(msg->text.size(), 22u) << "one double-quote character";
    EXPECT_TRUE(msg->gameObject()->activeSelf());
    EXPECT_EQ(msg->color.g, 0.0f) << "a fine is shown in red";
    EXPECT_EQ(Log::CountSinceMark("SignalCrossed"), 1);
    // The frames run by the drive have let the deferred removal happen.
    EXPECT_EQ(fine->GetComponent<FineTrigger>(), nullptr) << "the fine component is gone";
    EXPECT_TRUE(fine->activeSelf()) << "its object stays";

    s->Go();
    EXPECT_FALSE(red->activeSelf());
    EXPECT_TRUE(green->activeSelf());
    EXPECT_FALSE(fine->activeSelf());
    Run(5.1f);
    EXPECT_NEAR(GateZ(gate), 90, 0.01);

    s->Stop();
    EXPECT_TRUE(fine->activeSelf());
    // Jumping back to 0 takes the engine out of the trigger, so the next drive enters it anew.
    DriveTo(0, 3);
    DriveThrough(40);
    EXPECT_EQ(tc->TotalXP, 150) << "red again: the trigger no longer fines";
    EXPECT_EQ(Log::CountSinceMark("SignalCrossed"), 1);
}

/// A crossing at z 0: gates up (90°), the approach trigger at z 40, the main zone at z 80
/// (4 m long), built the way level content nests them.
struct Crossing {
    GameObject* root;
    GameObject* gate1;
    GameObject* gate2;
    GameObject* approach;
    GameObject* main;
};

// Takes the box maker as a pointer because it is a protected member of the fixture, which a free
// function cannot name. Default arguments do not apply through a pointer, so all four are passed.
Crossing MakeCrossing(GameObject* (*box)(const std::string&, float, GameObject*, const char*)) {
    Crossing c{};
    c.root = GameObject::Create("Crossing");
    c.root->SetActive(false);
    auto* hz = c.root->AddComponent<HornZone>();
    c.gate1 = GameObject::Create("Gate1");
    c.gate2 = GameObject::Create("Gate2");
    for (GameObject* g : {c.gate1, c.gate2}) {
        g->transform()->SetParent(c.root->transform(), false);
        g->transform()->setLocalEulerAngles({0, 0, 90});
    }
    hz->Gate1 = Ref<GameObject>(c.gate1);
    hz->Gate2 = Ref<GameObject>(c.gate2);
    c.approach = box("Approach", 40, c.root, nullptr);
    c.approach->AddComponent<HornZoneEnebler>();
    c.main = box("HornZoneMain", 80, c.root, nullptr);
    c.main->AddComponent<HornZoneMainTrigger>();
    // Activated last, so the crossing's components first wake with both gates wired and the
    // triggers in place.
    c.root->SetActive(true);
    return c;
}

TEST_F(TrackRules, CrossingApproachLowersTheGatesForTheEngineOnly) {
    Crossing c = MakeCrossing(&TriggerBox);
    GameObject* coach = GameObject::Create("Coach");
    coach->AddComponent<Rigidbody>()->isKinematic = true;
    coach->AddComponent<BoxCollider>()->size = {2, 2, 4};
    coach->transform()->setPosition({0, 1.5f, 40});
    // If the coach had started the turn, one second of it would already show as a departure from
    // 90°.
    Run(1.0f);
    EXPECT_NEAR(GateZ(c.gate1), 90, 0.01) << "a coach does not close the gates";
    coach->SetActive(false);

    // The front starts at 32, outside the approach trigger that begins at 38, so the contact comes
    // from driving in.
    MakeTrain(30);
    DriveThrough(45);
    Run(5.1f);
    EXPECT_NEAR(GateZ(c.gate1), 0, 0.01);
    EXPECT_NEAR(GateZ(c.gate2), 0, 0.01);
    // Continues through the main zone and well past the crossing, where a rule that reopened the
    // gates would have had its chance.
    DriveThrough(120);
    Run(1.0f);
    EXPECT_NEAR(GateZ(c.gate1), 0, 0.01) << "the gates are not raised again";
}

TEST_F(TrackRules, HornInsideTheMainZoneEarnsOnceAndSilenceCosts) {
    enum Horn { Never, Throughout, InsideOnly, AfterLeaving };
    struct Case {
        const char* name;
        Horn horn;
        bool bodyCollider; // the train body has a collider of its own besides "EngineCollider"
        int expectXP;
        const char* expectMsg;
    };
    // Every row starts from 150 XP, so the reward gives 400 and the penalty 50. The rows with two
    // colliders check that a second contact from the same train does not count again.
    const Case cases[] = {
        {"no horn", Never, false, 50, "-100XP"},
        {"held through the zone", Throughout, false, 400, "+250XP"},
        {"held through the zone, two colliders", Throughout, true, 400, "+250XP"},
        {"pressed inside the zone", InsideOnly, false, 400, "+250XP"},
        {"only after leaving the zone", AfterLeaving, false, 50, "-100XP"},
        {"no horn, two colliders", Never, true, 50, "-100XP"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        tc->TotalXP = 150;
        Crossing c = MakeCrossing(&TriggerBox);
        MakeTrain(60, k.bodyCollider);
        // Set before the train moves, so the horn is already sounding on entry and no press
        // happens inside the zone.
        tc->soundingHorn = k.horn == Throughout;
        // At 78 the engine covers 76 to 80 and the zone 78 to 82, so the train is inside but has
        // not left.
        DriveThrough(78);
        if (k.horn == InsideOnly) {
            EXPECT_EQ(tc->TotalXP, 150) << "no reward before the horn";
            tc->HornAction(true);
        }
        // The rear is now far beyond 82, so the zone has been left and the outcome settled before
        // the late horn is pressed.
        DriveThrough(100);
        if (k.horn == AfterLeaving) tc->HornAction(true);
        DriveThrough(110);
        EXPECT_EQ(tc->TotalXP, k.expectXP);
        EXPECT_EQ(msg->text, k.expectMsg);
        // Compares two truths: the green channel is zero exactly when the expected total lies
        // below the starting 150.
        EXPECT_EQ(msg->color.g == 0.0f, k.expectXP < 150) << "penalties in red, rewards in white";
        EXPECT_FALSE(c.main->activeSelf()) << "the crossing is done";
        // Back through and on again: nothing more.
        DriveTo(60, 3);
        DriveThrough(110);
        EXPECT_EQ(tc->TotalXP, k.expectXP);
        TearDown();
    }
}

// Covers both ways the camera is placed: the delayed first placement, then the moves caused by
// entering way points.
TEST_F(TrackRules, WayCameraMovesFromStandToStand) {
    // The engine covers -22 to -18 and way point 0 covers -2 to 2, so the first camera position
    // cannot come from a trigger contact.
    MakeTrain(-20);
    GameObject* cam = GameObject::Create("WayCamera");
    // The tracker wakes before the container has listed its stands.
    body->SetActive(false);
    auto* wayProgress = body->AddComponent<TrainWayProgress>();
    wayProgress->WayCamera = Ref<GameObject>(cam);
    GameObject* stands = GameObject::Create("CameraStands");
    stands->SetActive(false);
    auto* wc = stands->AddComponent<WayPointContainer>();
    wayProgress->WC = Ref<WayPointContainer>(wc);
    for (int i = 0; i < 3; ++i) {
        GameObject* wp = TriggerBox("WayPoint" + std::to_string(i), 100.0f * i, stands);
        wp->AddComponent<WayPoint>();
        GameObject* stand = GameObject::Create("Stand");
        stand->transform()->SetParent(wp->transform(), false);
        stand->transform()->setLocalPosition({14, 3, 0});
    }
    // The order matters: the tracker is enabled while the container's list is still empty, so it
    // has to retry from Update.
    body->SetActive(true);
    stands->SetActive(true);
    // Two frames let the container fill its list and the tracker see it, whichever of them runs
    // first in a frame.
    Frame();
    Frame();
    EXPECT_EQ(wayProgress->curPoint, 0);
    EXPECT_NEAR(cam->transform()->position().x, 14, 1e-4);
    EXPECT_NEAR(cam->transform()->position().z, 0, 1e-4);

    // Passes way point 0 and ends 10 m beyond way point 1, so the last one entered decides the
    // camera's place.
    DriveThrough(110);
    EXPECT_EQ(wayProgress->curPoint, 1);
    EXPECT_NEAR(cam->transform()->position().z, 100, 1e-4);
    DriveThrough(210);
    EXPECT_EQ(wayProgress->curPoint, 2);
    EXPECT_NEAR(cam->transform()->position().z, 200, 1e-4);
    // The way point's height of 1.5 plus the stand's local 3.
    EXPECT_NEAR(cam->transform()->position().y, 4.5f, 1e-4);
}

} // namespace
