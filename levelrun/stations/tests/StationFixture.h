#pragma once
// A bare level for the station tests: a level controller that never wakes (its fields and
// operations are used directly, as the stop zones and passengers use them) and a train object
// whose speed the test sets.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSelfControll.h"

#include <gtest/gtest.h>

namespace stationtest {

using namespace engine;

class StationFixture : public enginetest::EngineFixture {
  protected:
    TrainController* tc = nullptr;
    TrainSelfControll* scon = nullptr;
    GameObject* train = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* gm = GameObject::Create("GameManager");
        gm->SetActive(false);
        tc = gm->AddComponent<TrainController>();
        tc->TotalStations = 3;
        TrainController::instance = Ref<TrainController>(tc);

        train = GameObject::Create("Train");
        scon = train->AddComponent<TrainSelfControll>(); // no engine body: CurSpeed is ours
        tc->Scon = Ref<TrainSelfControll>(scon);
        tc->TrainOnTrack = Ref<GameObject>(train);
    }
    void TearDown() override {
        TrainController::instance.reset();
        Time::setTimeScale(1);
        EngineFixture::TearDown();
    }
    /// Runs frames until `seconds` of game time have passed.
    static void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame();
    }
};

} // namespace stationtest
