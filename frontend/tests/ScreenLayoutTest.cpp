// The front-end screens' controls do not cover each other, at the window sizes players use
// (1024x600 up to 1920x1080): in every state of a screen, no two tappable buttons overlap, every
// button lies on the screen, the boxes a player must read beside them (a locked train's price)
// are not under a button, and no button sits on the free-gift countdown drawn in a screen
// corner. While a panel is open only the panel's own controls are compared (it covers the rest).
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenText.h"
#include "frontend/TrainSelection.h"
#include "frontend/tests/ScreenStates.h"
#include "levelrun/TrainController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {
const std::string kSource = TRAINSIM_TEST_SOURCE_DIR;

struct ScreenSize {
    int w, h;
};

void PrintTo(const ScreenSize& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

struct Box {
    std::string what;
    Rect r;
};

bool Overlap(const Rect& a, const Rect& b) {
    // One pixel of touching edges is not an overlap.
    return a.x + 1 < b.x + b.width && b.x + 1 < a.x + a.width && a.y + 1 < b.y + b.height &&
           b.y + 1 < a.y + a.height;
}

std::string Show(const Rect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return "[" + n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height) + "]";
}

// The screen box of a screen text, estimated from its font size (about 0.6 em a character, 1.2
// em a line), placed by its anchor.
Rect TextBox(const ScreenText& t) {
    const float size = static_cast<float>(t.fontSize > 0 ? t.fontSize : 16);
    size_t longest = 0, lines = 1, run = 0;
    for (char c : t.text) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    const float w = 0.6f * size * static_cast<float>(longest);
    const float h = 1.2f * size * static_cast<float>(lines);
    const Vector2 p = t.ScreenPosition();
    const int a = static_cast<int>(t.anchor);
    const float x = p.x - w * 0.5f * static_cast<float>(a % 3);
    const float y = p.y - h * (1.0f - 0.5f * static_cast<float>(a / 3)); // row 0 is the top
    return {x, y, w, h};
}

class ScreenLayout : public enginetest::EngineFixture,
                     public ::testing::WithParamInterface<ScreenSize> {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        cfg.contentDir = kSource + "/content";
        cfg.screenWidth = GetParam().w;
        cfg.screenHeight = GetParam().h;
        StartEngine(cfg);
        Prefs::DeleteAll();
        // A day whose daily bonus and calendar reward are claimed: the menu opens bare.
        screentest::ClaimedRewardsDay();
        // The menu brings the persistent free-gift countdown that every later screen shows.
        Open("Menu", 3.0f);
    }
    void TearDown() override {
        Clock::Reset();
        EngineFixture::TearDown();
    }

    void Open(const char* scene, float seconds) {
        SceneManager::LoadScene(scene);
        Frame(static_cast<int>(seconds * 60.0f));
        ASSERT_EQ(SceneManager::GetActiveScene()->name, scene) << SceneManager::lastError();
    }

    static GameObject* Must(const char* path) {
        GameObject* o = GameObject::Find(path);
        EXPECT_TRUE(o) << "no object " << path;
        return o;
    }

    // Checks the screen as it stands. `modal`: the open panel whose controls alone count;
    // `readable`: boxes that must stay clear of every button.
    void Check(const std::string& state, const char* modal = nullptr,
               std::initializer_list<const char*> readable = {}) {
        SCOPED_TRACE(state);
        std::vector<Box> buttons;
        const Rect screen{0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
        auto collect = [&](const GameObject* root) {
            root->VisitSubtree(false, [&](const GameObject* o) {
                auto* b = o->GetComponent<Button>();
                auto* rt = o->GetComponent<RectTransform>();
                if (b && rt && b->IsInteractable() && o->transform()->localScale().x > 0.01f)
                    buttons.push_back({o->path(), rt->ScreenRect()});
                return true;
            });
        };
        if (modal) {
            if (GameObject* m = Must(modal)) collect(m);
        } else {
            for (GameObject* root : SceneManager::GetActiveScene()->GetRootGameObjects())
                if (root->activeInHierarchy()) collect(root);
        }
        ASSERT_FALSE(buttons.empty()) << "no buttons found";
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Rect& r = buttons[i].r;
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.width <= screen.width + 1 &&
                        r.y + r.height <= screen.height + 1)
                << buttons[i].what << " " << Show(r) << " leaves the screen";
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(Overlap(r, buttons[j].r))
                    << buttons[i].what << " " << Show(r) << " overlaps " << buttons[j].what << " "
                    << Show(buttons[j].r);
        }
        std::vector<Box> keep;
        for (const char* path : readable)
            if (GameObject* o = Must(path)) {
                EXPECT_TRUE(o->activeInHierarchy()) << path << " is not shown";
                keep.push_back({path, o->GetComponent<RectTransform>()->ScreenRect()});
            }
        if (!modal)
            for (ScreenText* t : ScreenText::All())
                keep.push_back({"screen text \"" + t->text + "\"", TextBox(*t)});
        for (const Box& k : keep)
            for (const Box& b : buttons)
                EXPECT_FALSE(Overlap(k.r, b.r))
                    << b.what << " " << Show(b.r) << " covers " << k.what << " " << Show(k.r);
    }
};

TEST_P(ScreenLayout, MenuAndItsPanels) {
    Check("menu");
    GameObject* cam = Must("Main Camera");
    ASSERT_TRUE(cam);
    cam->SendMessage("ShowSettings", true);
    Frame(30);
    Check("settings", "Overlay/SettingsPanel");
    if (GameObject* controls = Must("Overlay/SettingsPanel/ControlsButton"))
        controls->GetComponent<Button>()->Press();
    Frame(30);
    Check("key list", "Overlay/SettingsPanel/KeysPanel");
    cam->SendMessage("ShowSettings", false);
    cam->SendMessage("ShowStore");
    Frame(30);
    Check("store", "Overlay/StorePanel");
    cam->SendMessage("ShowMenu");
    Must("Overlay/StorePanel")->SetActive(false);
    cam->SendMessage("OpenExit");
    Frame(30);
    Check("exit page", "Overlay/ExitPage");
}

TEST_P(ScreenLayout, GarageForOwnedSharedAndLockedTrains) {
    Open("TrainSelection", 1.5f);
    Check("train 1, owned");
    TrainSelection* garage = TrainSelection::_inst.live();
    ASSERT_TRUE(garage);
    garage->Next();
    Frame(40);
    Check("train 2, share to unlock");
    garage->Next();
    Frame(40);
    Check("train 3, locked", nullptr, {"Canvas/PriceParent"});
    garage->BuyTrain(); // no coins: the store panel opens
    Frame(30);
    Check("store panel", "Canvas/StorePanel");
}

TEST_P(ScreenLayout, LevelMapAndItsPopups) {
    Prefs::SetInt("LevelsUnlocked", 4);
    Open("LevelSelection", 2.5f);
    Check("objectives", "Canvas/Objective");
    Must("Canvas/Objective")->SetActive(false);
    Frame(2);
    Check("map");
}

TEST_P(ScreenLayout, ResultScreens) {
    Open("Level1", 0.1f);
    ASSERT_TRUE(screentest::SetLevelThreeResult());
    Open("LevelComplete", 2.0f);
    Check("level complete");
    Open("LevelFail", 1.5f);
    Check("level failed");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout,
                         ::testing::Values(ScreenSize{1024, 600}, ScreenSize{1280, 800},
                                           ScreenSize{1280, 720}, ScreenSize{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });
} // namespace
