// The level builder's station features: the opening platform without zones, stop zones with
// their triggers and crowd wired to the zone, the wrong-station flag, approach zones, spot
// cameras and camera stands; and the message for a malformed flag.
#include "cameras/SpotCameraTrigger.h"
#include "cameras/WayPointContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RailTrain.h"
#include "levelrun/LevelBuilder.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"
#include "levelrun/stations/ParkTriggers.h"
#include "levelrun/stations/ParkingSpot.h"
#include "levelrun/stations/StationTrigger.h"

#include <gtest/gtest.h>

using namespace engine;

// Loads a whole level from a route file and looks up the built objects by path, so the object
// names and nesting are part of what this test fixes.
TEST(StationRoute, StationsGetTheirZonesTriggersAndCrowds) {
    EngineConfig cfg;
    // Static, so the folder object outlives the test body, while the engine started below still
    // has its path as data folder.
    static const enginetest::TempFolder data("stations-route");
    cfg.dataDir = data.str();
    ASSERT_TRUE(Engine::Init(cfg));
    Log::SetConsoleEnabled(false);
    // Scenes are loaded by the name given in this list, which here leads to a route file.
    SceneManager::SetBuildList({{"Level1", "levels/test/Stations.route.json"}});
    SceneManager::LoadScene("Level1");
    Engine::Frame(1.0 / 60);
    Engine::Frame(1.0 / 60);
    // Checked before any other lookup, so that a failed load reports the scene manager's error
    // instead of a row of null objects.
    ASSERT_NE(GameObject::Find("GameManager"), nullptr) << SceneManager::lastError();

    EXPECT_EQ(GameObject::Find("FirstPlatform/StopZone"), nullptr) << "the opening has no stop";
    EXPECT_EQ(GameObject::Find("FirstPlatform/Approach"), nullptr);
    struct Case {
        const char* station;
        bool wrong;
        float crowdSide; // sign of the crowd's x: left of the line is -x
    };
    // Both stations go through the same checks with opposite values, so a flag or platform side
    // fixed for all stations fails in one of them. For the left crowd an x of -3 gives -3 * -1 =
    // 3, which passes the 2.0 limit; an x of 3 would give -3 and fail.
    for (const Case c : {Case{"Wrong", true, -1}, Case{"Stop", false, 1}}) {
        SCOPED_TRACE(c.station);
        const std::string root = c.station;
        GameObject* zone = GameObject::Find(root + "/StopZone");
        ASSERT_NE(zone, nullptr);
        auto* spot = zone->GetComponent<ParkingSpot>();
        ASSERT_NE(spot, nullptr);
        EXPECT_EQ(spot->isWrongStation, c.wrong);
        ASSERT_TRUE(spot->Chars);
        // Compares with the crowd under this station's own path, so a zone wired to the other
        // station's crowd is caught.
        EXPECT_EQ(spot->Chars.get(), GameObject::Find(root + "/StopZone/Crowd"));
        EXPECT_GT(spot->Chars->transform()->childCount(), 0);
        const float x = spot->Chars->transform()->GetChild(0)->localPosition().x;
        EXPECT_GT(x * c.crowdSide, 2.0f) << "on the platform";
        for (auto [name, type] : {std::pair{"FrontTrigger", ParkType::Front},
                                  std::pair{"BackTrigger", ParkType::Back}}) {
            GameObject* t = GameObject::Find(root + "/StopZone/" + name);
            ASSERT_NE(t, nullptr) << name;
            auto* park = t->GetComponent<ParkTriggers>();
            ASSERT_NE(park, nullptr);
            EXPECT_EQ(park->Type, type);
            // Both triggers must report to the ParkingSpot of their own zone, since the halt test
            // reads the flags from there.
            EXPECT_EQ(park->Spot.get(), spot);
            auto* box = t->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
        }
        // The front trigger is centred where the engine's nose halts, the back one behind it.
        const float atZ = GameObject::Find(root)->transform()->position().z;
        EXPECT_NEAR(GameObject::Find(root + "/StopZone/FrontTrigger")->transform()->position().z,
                    atZ, 1e-3f);
        // For a station root at z 500 the front trigger must lie within 1 mm of 500 and the back
        // trigger below 484.
        EXPECT_LT(GameObject::Find(root + "/StopZone/BackTrigger")->transform()->position().z,
                  atZ - 16);
        GameObject* approach = GameObject::Find(root + "/Approach");
        ASSERT_NE(approach, nullptr);
        EXPECT_NE(approach->GetComponent<StationTrigger>(), nullptr);
    }

    // The two spot triggers use the same component and differ in `enable`: true at SpotOn, false
    // at SpotOff.
    GameObject* on = GameObject::Find("Spot/SpotOn");
    ASSERT_NE(on, nullptr);
    auto* trigger = on->GetComponent<SpotCameraTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->enable);
    ASSERT_TRUE(trigger->Spot);
    EXPECT_NEAR((trigger->Spot->position() - Vector3{10, 5, 430}).magnitude(), 0.0f, 1e-3f);
    ASSERT_NE(GameObject::Find("Spot/SpotOff"), nullptr);
    EXPECT_FALSE(GameObject::Find("Spot/SpotOff")->GetComponent<SpotCameraTrigger>()->enable);

    auto* stands = GameObject::Find("CameraStands")->GetComponent<WayPointContainer>();
    ASSERT_NE(stands, nullptr);
    ASSERT_EQ(stands->WayPoints.size(), 3u); // at 100, 600 and 1100 m
    // wpIndex has to match the position in the vector, so the last of three stands has index 2.
    EXPECT_EQ(stands->WayPoints[2]->wpIndex, 2);
    EXPECT_TRUE(stands->WayPoints[2]->CamRef);
    // The instance reference is static and would otherwise carry this level's controller into the
    // next test.
    TrainController::instance.reset();
}

// Calls the builder directly, without starting the engine. The whole message is compared: the path
// passed in, the feature's index and type, the field and the expected values, so any rewording
// must be made here too.
TEST(StationRoute, MalformedStationFlagNamesTheField) {
    const std::string route = R"({"track": [{"straight": 800}],
        "features": [{"type": "station", "at": 500, "wrongStation": "yes"}]})";
    std::string scene, error;
    EXPECT_FALSE(LevelBuilder::Build(route, "levels/Bad.route.json", scene, error));
    EXPECT_EQ(error, "levels/Bad.route.json: features[0] (station): field 'wrongStation': "
                     "expected true or false");
}

TEST(StationRoute, HaltInAWrongStationFailsWithTheStateLeftActive) {
    EngineConfig cfg;
    static const enginetest::TempFolder data("stations-route");
    cfg.dataDir = data.str();
    ASSERT_TRUE(Engine::Init(cfg));
    Log::SetConsoleEnabled(false);
    // The failure screen needs its own entry, because the failing level switches to it by name.
    SceneManager::SetBuildList({{"Level1", "levels/test/Stations.route.json"},
                                {"LevelFail", "frontend/LevelFail.scene.json"}});
    SceneManager::LoadScene("Level1");
    for (int i = 0; i < 3; ++i)
        Engine::Frame(1.0 / 60);
    TrainController* tc = TrainController::instance.live();
    ASSERT_NE(tc, nullptr) << SceneManager::lastError();
    tc->FinishAction(); // the opening is over
    // The train set down with its engine's nose (10 m ahead of the root) in the wrong
    // station's front trigger, standing: the stop zone fails the level at once.
    auto* rail = tc->TrainOnTrack->GetComponent<RailTrain>();
    ASSERT_NE(rail, nullptr);
    // A root at z 690 puts the nose at 690 + 10 = 700, inside the front trigger.
    ASSERT_TRUE(rail->PlaceOnLine({0, 0, 690}, Quaternion::identity()));
    // Allows up to five frames for the trigger contact, the halt test and the scene change, and
    // stops once the failure scene is active.
    for (int i = 0; i < 5 && SceneManager::GetActiveScene()->name != "LevelFail"; ++i)
        Engine::Frame(1.0 / 60);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "LevelFail") << SceneManager::lastError();
    // Uses get() and not live(), because the level that owned this controller has been replaced by
    // now and only its final field values are of interest.
    TrainController* last = TrainController::instance.get();
    EXPECT_EQ(last->failTyepe, FailType::WrongStation);
    EXPECT_EQ(last->State, Gamestate::Active);
    EXPECT_EQ(last->StationsReached, 0);
    // `last` is a raw pointer taken from this reference, so the reference is dropped only after
    // the final read.
    TrainController::instance.reset();
}
