// Platform stop zones: the halt test, the front and back triggers fed by real trigger volumes,
// the train-side CollisionManager, the wrong-station failure and the approach zone.
#include "StationFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "levelrun/stations/CollisionManager.h"
#include "levelrun/stations/ParkTriggers.h"
#include "levelrun/stations/ParkingSpot.h"
#include "levelrun/stations/StationTrigger.h"

using namespace stationtest;

namespace {

GameObject* TriggerBox(const std::string& name, GameObject* parent, float z) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->transform()->setPosition({0, 1.5f, z});
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {4, 4, 6};
    box->isTrigger = true;
    return go;
}

/// A body moved by the test (kinematic), named as the level names the player's engine.
GameObject* Body(const std::string& name, float z) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition({0, 1.5f, z});
    go->AddComponent<BoxCollider>()->size = {2, 2, 4};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    return go;
}

class StopZones : public StationFixture {
  protected:
    ParkingSpot* spot = nullptr;
    GameObject* crowd = nullptr;

    /// A stop zone at z 100 with its back trigger at z 90 and front trigger at z 110
    /// (6 m long each); `withTriggers` adds the ParkTriggers components.
    void MakeZone(bool withTriggers = true) {
        GameObject* zone = GameObject::Create("Station2");
        zone->transform()->setPosition({0, 0, 100});
        spot = zone->AddComponent<ParkingSpot>();
        crowd = GameObject::Create("Crowd");
        crowd->transform()->SetParent(zone->transform(), false);
        spot->Chars = Ref<GameObject>(crowd);
        GameObject* back = TriggerBox("BackTrigger", zone, 90);
        GameObject* front = TriggerBox("FrontTrigger", zone, 110);
        if (!withTriggers) return;
        for (auto [go, type] :
             {std::pair{back, ParkType::Back}, std::pair{front, ParkType::Front}}) {
            auto* t = go->AddComponent<ParkTriggers>();
            t->Type = type;
            t->Spot = Ref<ParkingSpot>(spot);
        }
    }
    bool Arrived() const { return tc->StationsReached == 1; }
    /// Moves `body` to `z` and runs frames enough for a physics step.
    static void MoveTo(GameObject* body, float z, int frames = 3) {
        body->transform()->setPosition({0, 1.5f, z});
        for (int i = 0; i < frames; ++i)
            Frame();
    }
};

} // namespace

TEST_F(StopZones, HaltTestNeedsTheFrontTriggerAndASpeedBelowTen) {
    struct Case {
        const char* name;
        bool front, back;
        float speed;
        Gamestate state;
        bool arrives;
    };
    const Case cases[] = {
        {"front trigger at 10.0", true, false, 10.0f, Gamestate::Active, false},
        {"front trigger at 9.9", true, false, 9.9f, Gamestate::Active, true},
        {"both triggers, standing", true, true, 0.0f, Gamestate::Active, true},
        {"back trigger alone, standing", false, true, 0.0f, Gamestate::Active, false},
        {"level already failed", true, false, 0.0f, Gamestate::LevelFailed, false},
        {"after the final arrival", true, false, 0.0f, Gamestate::LevelCompleted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MakeZone(false);
        spot->FrontActive = c.front;
        spot->BackActive = c.back;
        scon->CurSpeed = c.speed;
        tc->State = c.state;
        Frame(); // the arrival comes in this very frame
        EXPECT_EQ(Arrived(), c.arrives);
        EXPECT_EQ(tc->inAction, c.arrives);
        EXPECT_EQ(tc->Breaking, c.arrives) << "an arrival applies the brake";
        EXPECT_EQ(crowd->activeSelf(), !c.arrives) << "the waiting crowd boards";
        EXPECT_EQ(spot->gameObject()->activeSelf(), !c.arrives) << "the zone reports once";
        for (int i = 0; i < 10; ++i)
            Frame();
        EXPECT_LE(tc->StationsReached, 1);
    }
}

TEST_F(StopZones, TrainStoppingShortThenCreepingInArrives) {
    MakeZone();
    // A coach standing in the front trigger is not the engine.
    GameObject* coach = Body("Coach", 110);
    GameObject* engineBody = Body("EngineCollider", 60);
    scon->CurSpeed = 0;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FALSE(spot->FrontActive);
    coach->SetActive(false);

    // Halted with the engine in the back trigger only, short of the front one.
    MoveTo(engineBody, 90, 30);
    EXPECT_TRUE(spot->BackActive);
    EXPECT_FALSE(spot->FrontActive);
    EXPECT_FALSE(Arrived());

    // Creeping on at 4 units: arrives as soon as the engine is inside the front trigger.
    scon->CurSpeed = 4;
    float z = 90;
    while (!Arrived() && z < 130) {
        z += 0.5f;
        MoveTo(engineBody, z, 1);
    }
    EXPECT_TRUE(Arrived());
    EXPECT_GE(z, 110 - 3 - 2) << "not before the engine touches the front trigger";
    EXPECT_TRUE(spot->FrontActive);
    EXPECT_FALSE(crowd->activeSelf());
}

TEST_F(StopZones, RollingThroughTooFastStaysArmedUntilTheTrainSlows) {
    MakeZone();
    GameObject* engineBody = Body("EngineCollider", 60);
    scon->CurSpeed = 30;
    MoveTo(engineBody, 110, 30);
    ASSERT_TRUE(spot->FrontActive);
    EXPECT_FALSE(Arrived());
    scon->CurSpeed = 9.9f;
    Frame();
    EXPECT_TRUE(Arrived());

    // Through and out without a halt: the front flag follows the engine out again.
    SetUp();
    MakeZone();
    engineBody = Body("EngineCollider", 60);
    scon->CurSpeed = 30;
    MoveTo(engineBody, 110, 10);
    ASSERT_TRUE(spot->FrontActive);
    MoveTo(engineBody, 160, 10);
    EXPECT_FALSE(spot->FrontActive);
    scon->CurSpeed = 0;
    Frame();
    EXPECT_FALSE(Arrived());
}

TEST_F(StopZones, WrongStationFailsTheLevelAndLeavesTheStateActive) {
    MakeZone(false);
    spot->isWrongStation = true;
    spot->FrontActive = true;
    scon->CurSpeed = 0;
    Frame();
    TrainController* last = TrainController::instance.get(); // readable after the scene change
    EXPECT_EQ(last->failTyepe, FailType::WrongStation);
    EXPECT_EQ(last->State, Gamestate::Active) << "WrongStation does not change the state";
    EXPECT_EQ(last->StationsReached, 0) << "a wrong station is no arrival";
    const Scene* scene = SceneManager::GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name, "LevelFail");
}

TEST_F(StopZones, TrainSideCollisionManagerFeedsTheSameFlags) {
    MakeZone(false);
    GameObject* body = Body("TrainBody", 60);
    body->AddComponent<CollisionManager>();
    scon->CurSpeed = 50; // passing through: an arrival would switch the zone off
    GameObject* other = TriggerBox("SpeedZone", nullptr, 75);
    Log::Mark();
    MoveTo(body, 75, 10);
    EXPECT_EQ(Log::CountSinceMark("fsvdgvsdf"), 1) << "every trigger entry is logged";
    EXPECT_FALSE(spot->FrontActive || spot->BackActive);
    other->SetActive(false);

    MoveTo(body, 90, 10);
    EXPECT_TRUE(spot->BackActive);
    EXPECT_FALSE(spot->FrontActive);
    MoveTo(body, 110, 10);
    EXPECT_FALSE(spot->BackActive);
    EXPECT_TRUE(spot->FrontActive);
    MoveTo(body, 140, 10);
    EXPECT_FALSE(spot->FrontActive);
    EXPECT_EQ(Log::CountSinceMark("fsvdgvsdf"), 3);
}

TEST_F(StopZones, ApproachZoneLocksTheCabViewWhileTheEngineIsInside) {
    GameObject* camButton = GameObject::Create("CamButton");
    tc->CamButton = Ref<GameObject>(camButton);
    GameObject* zone = TriggerBox("Approach", nullptr, 100);
    zone->AddComponent<StationTrigger>();

    GameObject* coach = Body("Coach", 60);
    MoveTo(coach, 100, 10);
    EXPECT_TRUE(camButton->activeSelf()) << "only the engine counts";
    EXPECT_EQ(tc->CurCamView, CamView::FreeOrbit);
    coach->SetActive(false);

    GameObject* engineBody = Body("EngineCollider", 60);
    MoveTo(engineBody, 100, 10);
    EXPECT_FALSE(camButton->activeSelf());
    EXPECT_EQ(tc->CurCamView, CamView::DriveView);
    MoveTo(engineBody, 140, 10);
    EXPECT_TRUE(camButton->activeSelf());
    EXPECT_EQ(tc->CurCamView, CamView::DriveView) << "the view stays in the cab";
}
