// The gauges as the train and HUD content set them up: every field name reaches the registry,
// the text references resolve, and the needles sweep clockwise from the lower left as the
// driver sees them (the cab needle's frame is turned to face the driver, since it turns about
// its own forward axis; the HUD needle turns about the backward axis).
#include "SpeedNeedleFixture.h"

#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"

#include <filesystem>
#include <fstream>

using namespace gaugetest;

namespace {

// The needle's half turn about y mirrors its sweep: a positive turn about its own forward axis,
// counterclockwise in the dial's frame without it, becomes clockwise. With that half turn, the 225
// degrees about z rest the tip at the lower left, (-0.707, -0.707).
const char* const kTrain = R"({"objects": [{
 "name": "Train",
 "components": [{"type": "TrainSelfControll", "fields": {"MaxSpeed": 200}}],
 "children": [{"name": "Engine", "children": [{"name": "Cab", "children": [
  {
   "name": "SpeedGauge",
   "position": [0, 1.2, 1.5],
   "euler": [-25, 0, 0],
   "components": [{"type": "MeshRenderer", "fields": {"mesh": "models/cab_gauge"}}],
   "children": [
    {
     "name": "Needle",
     "position": [0, 0, -0.03],
     "euler": [0, 180, 225],
     "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "models/gauge_needle"}},
      {"type": "SpeedNeedle",
       "fields": {"min": 0, "max": 270,
                  "SpeedText": {"ref": "Train/Engine/Cab/SpeedGauge/SpeedText"}}}
     ]
    },
    {
     "name": "SpeedText",
     "position": [0, -0.05, -0.012],
     "components": [
      {"type": "TextMesh",
       "fields": {"text": "0", "characterSize": 0.0025, "anchor": 4, "alignment": 1,
                  "color": [0.1, 0.1, 0.1, 1]}}
     ]
    }
   ]
  }
 ]}]}]
}]})";

// This needle has no half turn, so 135 degrees about z are enough to rest its tip at the lower
// left. Its pivot is the middle of its bottom edge, anchored at the dial's centre, so it swings
// about its base.
const char* const kGameManager = R"({"objects": [{
 "name": "GameManager",
 "children": [{"name": "Canvas",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [{"name": "HUD", "components": [{"type": "RectTransform"}], "children": [
  {
   "name": "SpeedDial",
   "components": [
    {"type": "RectTransform",
     "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0.5, 0.5],
                "sizeDelta": [160, 160], "anchoredPosition": [-290, 250]}},
    {"type": "Image",
     "fields": {"sprite": "ui/panel", "color": [0, 0, 0, 0.5], "raycastTarget": false}}
   ],
   "children": [
    {
     "name": "Needle",
     "euler": [0, 0, 135],
     "components": [
      {"type": "RectTransform",
       "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0],
                  "sizeDelta": [6, 65], "anchoredPosition": [0, 0]}},
      {"type": "Image", "fields": {"color": [0.86, 0.12, 0.08, 1], "raycastTarget": false}},
      {"type": "SpeedometerUI",
       "fields": {"min": 0, "max": 270,
                  "SpeedText": {"ref": "GameManager/Canvas/HUD/SpeedDial/DialText"}}}
     ]
    },
    {
     "name": "DialText",
     "components": [
      {"type": "RectTransform",
       "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                  "sizeDelta": [120, 40], "anchoredPosition": [0, -45]}},
      {"type": "Text",
       "fields": {"text": "0", "fontSize": 28, "alignment": 4, "color": [1, 1, 1, 1],
                  "raycastTarget": false}}
     ]
    }
   ]
  }
  ]}]}]
}]})";

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the loader opens the file.
void Write(const std::filesystem::path& p, const char* text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

} // namespace

TEST_F(SpeedGaugeFixture, ContentGaugesReadTheTrainAndSweepClockwiseFromTheLowerLeft) {
    // The fixture's own train is removed, and a frame run to complete that, before the prefab's
    // train exists, so the gauges have only the new one to read.
    Destroy(train->gameObject());
    Frames(1);
    const std::string saved = Paths::content();
    const enginetest::TempFolder content("gauges-content");
    const std::filesystem::path dir = content.path();
    Write(dir / "prefabs/GaugeTrain.prefab.json", kTrain);
    Write(dir / "prefabs/GaugeHud.prefab.json", kGameManager);
    Paths::setContent(dir.string());
    GameObject* t = SceneLoader::InstantiatePrefab("prefabs/GaugeTrain.prefab.json");
    GameObject* gm = SceneLoader::InstantiatePrefab("prefabs/GaugeHud.prefab.json");
    // The content path is shared by the whole process. It is put back before the first assertion,
    // since a failed ASSERT returns at once and would leave later tests pointing at a deleted
    // folder.
    Paths::setContent(saved);
    ASSERT_TRUE(t && gm);
    Transform* dial = t->transform()->Find("Engine/Cab/SpeedGauge");
    auto* cab = dial->Find("Needle")->gameObject()->GetComponent<SpeedNeedle>();
    Transform* hudDial = gm->transform()->Find("Canvas/HUD/SpeedDial");
    auto* screen = hudDial->Find("Needle")->gameObject()->GetComponent<SpeedometerUI>();
    ASSERT_TRUE(cab && screen);
    ASSERT_TRUE(cab->SpeedText && screen->SpeedText) << "the text references resolve";
    TrainSelfControll* scon = t->GetComponent<TrainSelfControll>();

    // Needle tips in the dial's plane: x right and y up as the driver or player sees them.
    const struct {
        float speed;
        // The cab needle turns 0.9 degrees per unit (270 over 300): 150 gives 135 degrees, from
        // the lower left to straight up, and 200 gives 180. The HUD needle spreads its 270 degrees
        // over the train's top speed: 150 of 200 gives 202.5 degrees, and 200 gives the full 270.
        Vector2 cabTip, hudTip;
    } cases[] = {
        {0, {-0.707f, -0.707f}, {-0.707f, -0.707f}},
        {150, {0, 1}, {0.924f, 0.383f}},            // half of 300 units; 3/4 of the top speed 200
        {200, {0.707f, 0.707f}, {0.707f, -0.707f}}, // the HUD needle at the end of its dial
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        scon->CurSpeed = c.speed;
        // Five seconds at 60 frames a second, so that a needle easing towards its angle has
        // settled before it is measured.
        Frames(300);
        // Local rotations are relative to the dial, which keeps the cab gauge's 25 degree tilt out
        // of the measured tip.
        const Vector3 cabTip = cab->transform()->localRotation() * Vector3::up();
        const Vector3 hudTip = screen->transform()->localRotation() * Vector3::up();
        EXPECT_NEAR(cabTip.x, c.cabTip.x, 0.01f);
        EXPECT_NEAR(cabTip.y, c.cabTip.y, 0.01f);
        EXPECT_NEAR(hudTip.x, c.hudTip.x, 0.01f);
        EXPECT_NEAR(hudTip.y, c.hudTip.y, 0.01f);
    }
    // Read after the loop, so both texts show the last case's speed.
    EXPECT_EQ(cab->SpeedText->text, "200");
    EXPECT_EQ(screen->SpeedText->text, "200");
}
