// The track rules on a real level: the test line's scene with the selected rail train driven
// by its throttle slider. The train gets the handlers as the train prefab carries them
// (EngineCollision on "EngineCollider", CheckCollisions on the engine body, whose cab and
// shell colliders all report to it), and the level controller supplies the displayed speed.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"
#include "levelrun/trackrules/CheckCollisions.h"
#include "levelrun/trackrules/EngineCollision.h"
#include "levelrun/trackrules/Signal.h"
#include "levelrun/trackrules/SpeedZone.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
constexpr double kFrame = 1.0 / 60;

class RailTrainRules : public enginetest::EngineFixture {};

TEST_F(RailTrainRules, ADriveAlongTheTestLineScoresEveryRuleOnce) {
    engine::EngineConfig cfg;
    cfg.contentDir = TRAINSIM_TEST_SOURCE_DIR "/content";
    StartEngine(cfg);
    SceneManager::SetBuildList({{"Level3", "levels/test/TrackRules.route.json"}});
    Prefs::SetInt("SelTrain", 1);
    SceneManager::LoadScene("Level3");
    Engine::Frame(kFrame);
    TrainController* tc = TrainController::instance.live();
    ASSERT_TRUE(tc && tc->Scon && tc->AccelSlider && tc->TrainOnTrack);
    ASSERT_EQ(tc->CurLevel, 3);
    GameObject* engineBody = GameObject::Find("Trains/Train1/Engine");
    GameObject* engineCollider = GameObject::Find("Trains/Train1/Engine/EngineCollider");
    ASSERT_TRUE(engineBody && engineCollider);
    ASSERT_NE(engineCollider->GetComponent<EngineCollision>(), nullptr);
    ASSERT_NE(engineBody->GetComponent<CheckCollisions>(), nullptr);

    // A limit of 10 at the zone makes the XP trigger behind it a speeding one.
    GameObject* zone = GameObject::Find("SpeedZone80");
    ASSERT_TRUE(zone);
    zone->GetComponent<SpeedZone>()->Limit = 10;
    GameObject::Find("Signal1")->SendMessage("Stop");
    tc->TotalXP = 300;

    Engine::Frame(kFrame);
    tc->FinishAction(); // the level opening is over: the train may move
    tc->AccelSlider->SetValue(1);
    Transform* front = engineCollider->transform();
    auto driveTo = [&](float z) {
        for (int i = 0; i < 60 * 120 && front->position().z < z; ++i)
            Engine::Frame(kFrame);
        return front->position().z >= z;
    };

    ASSERT_TRUE(driveTo(330));
    EXPECT_EQ(tc->curSpeedLimit, 10);
    EXPECT_EQ(tc->SpeedLimitText->text, "10");
    ASSERT_TRUE(driveTo(370));
    EXPECT_GT(tc->Speed, 11);
    EXPECT_EQ(tc->TotalXP, 292) << "speeding through the XP trigger";

    ASSERT_TRUE(driveTo(480));
    EXPECT_EQ(tc->TotalXP, 192) << "the red signal's fine";
    EXPECT_EQ(tc->msgText->text, "Signal Crossed \"-100XP");

    ASSERT_TRUE(driveTo(585));
    tc->HornAction(true);
    ASSERT_TRUE(driveTo(620));
    tc->HornAction(false);
    EXPECT_EQ(tc->TotalXP, 442) << "+250 once for the horn, whatever the colliders";
    EXPECT_EQ(tc->msgText->text, "+250XP");

    ASSERT_TRUE(driveTo(840));
    EXPECT_EQ(tc->TotalXP, 342) << "-100 for the silent crossing";
    EXPECT_EQ(tc->msgText->text, "-100XP");
    // Switched-off objects are found through their active parents.
    Transform* crossing1 = GameObject::Find("Crossing1")->transform();
    Transform* crossing2 = GameObject::Find("Crossing2")->transform();
    EXPECT_FALSE(crossing1->Find("HornZoneMain")->gameObject()->activeSelf());
    EXPECT_FALSE(crossing2->Find("HornZoneMain")->gameObject()->activeSelf());
    float gate = crossing2->Find("Gate1")->localEulerAngles().z;
    if (gate > 180) gate -= 360;
    EXPECT_LT(gate, 90) << "the approach began lowering the gates";
    Engine::Shutdown();
}
} // namespace
