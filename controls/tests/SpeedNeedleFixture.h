#pragma once
// A player train (TrainSelfControll without an engine body, so tests set CurSpeed directly),
// the cab needle with its 3D text and the HUD needle with its UI text. Both needles rest at a
// tilted local rotation, so a turn that ignores the rest rotation shows.
#include "controls/SpeedNeedle.h"
#include "controls/SpeedometerUI.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "levelrun/TrainSelfControll.h"

#include <gtest/gtest.h>

namespace gaugetest {

using namespace engine;

class SpeedGaugeFixture : public enginetest::EngineFixture {
  protected:
    const Quaternion rest = Quaternion::Euler(20, 0, 10);
    TrainSelfControll* train = nullptr;
    SpeedNeedle* needle = nullptr;
    TextMesh* needleText = nullptr;
    SpeedometerUI* hud = nullptr;
    Text* hudText = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        MakeTrain(200);

        GameObject* n = GameObject::Create("SpeedNeedle");
        n->SetActive(false);
        n->transform()->setLocalRotation(rest);
        needle = n->AddComponent<SpeedNeedle>();
        needle->min = 0;
        needle->max = 240;
        needleText = GameObject::Create("SpeedText3D")->AddComponent<TextMesh>();
        needle->SpeedText = Ref<TextMesh>(needleText);
        n->SetActive(true);

        GameObject* h = GameObject::Create("HudNeedle");
        h->SetActive(false);
        h->AddComponent<RectTransform>();
        h->transform()->setLocalRotation(rest);
        hud = h->AddComponent<SpeedometerUI>();
        hud->min = 0;
        hud->max = 240;
        GameObject* ht = GameObject::Create("HudSpeedText");
        ht->AddComponent<RectTransform>();
        hudText = ht->AddComponent<Text>();
        hud->SpeedText = Ref<Text>(hudText);
        h->SetActive(true);
    }
    void TearDown() override {
        TrainSelfControll::instance.reset();
        Time::setTimeScale(1);
        EngineFixture::TearDown();
    }
    void MakeTrain(float maxSpeed) {
        train = GameObject::Create("Train")->AddComponent<TrainSelfControll>();
        train->MaxSpeed = maxSpeed;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Frame(1.0 / 60);
    }
    /// Degrees between the needle's local rotation and its rest turned `deg` about `axis`.
    float Off(const Component* c, float deg, const Vector3& axis) const {
        return Quaternion::Angle(c->transform()->localRotation(),
                                 rest * Quaternion::AngleAxis(deg, axis));
    }
};

} // namespace gaugetest
