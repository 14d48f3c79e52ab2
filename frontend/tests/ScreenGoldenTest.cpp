// The front-end screens rendered offscreen (no X server) and compared with golden images, on
// a 16:10 and a 16:9 screen. Set TRAINSIM_UPDATE_GOLDEN=1 to rewrite the goldens after an
// intended change of a layout.
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "frontend/Loading.h"
#include "frontend/tests/ScreenStates.h"
#include "levelrun/TrainController.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <utility>

using namespace engine;

namespace {
const std::string kSource = TRAINSIM_TEST_SOURCE_DIR;
const std::string kGoldenDir = kSource + "/frontend/tests/golden";

// One screen to test; the label ends both the test's name and its golden's file name.
struct ScreenSize {
    int w, h;
    const char* label;
};

// GoogleTest finds this by argument-dependent lookup and prints the size in its messages instead
// of raw bytes.
void PrintTo(const ScreenSize& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

// Runs the engine with an offscreen video backend at the parameter's size. A test opens a scene,
// lets it run for a fixed simulated time, then compares a screenshot with the stored image.
class FrontendScreens : public enginetest::EngineFixture,
                        public ::testing::WithParamInterface<ScreenSize> {
  protected:
    void SetUp() override {
        const ScreenSize s = GetParam();
        EngineConfig cfg;
        cfg.contentDir = kSource + "/content";
        cfg.screenWidth = s.w;
        cfg.screenHeight = s.h;
        cfg.headless = false;
        StartEngine(cfg);
        // Created only after the engine has started with this configuration.
        backend_ = Engine::CreateVideoBackend();
        ASSERT_TRUE(backend_) << "the render module installs a video backend";
        std::string error;
        if (!backend_->Open(s.w, s.h, true, error)) {
            // TearDown still runs after a skip, so the backend that failed to open is dropped here
            // first.
            backend_.reset();
            GTEST_SKIP() << "offscreen rendering is unavailable here: " << error;
        }
        // Stored progress would change what the screens show, so every test starts from empty
        // settings.
        Prefs::DeleteAll();
        // The goldens show the first language whatever the host's locale.
        Device::SetLanguage("English");
    }
    void TearDown() override {
        // The backend goes before the engine it was created from shuts down.
        backend_.reset();
        EngineFixture::TearDown();
    }

    void Run(float seconds) {
        // Rounds to whole frames at a fixed step of 1/60 s: 2.5 s gives 150 frames, and 0.02 s
        // gives 1.7, cut to one frame. Wall-clock speed does not affect how far animations get.
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i)
            Engine::Frame(1.0 / 60.0);
    }
    void Open(const char* scene, float seconds) {
        SceneManager::LoadScene(scene);
        Run(seconds);
        // A failed load would leave another scene active. The assertion ends only this helper, so
        // the calling test goes on.
        ASSERT_EQ(SceneManager::GetActiveScene()->name, scene) << SceneManager::lastError();
    }

    // Saves the current picture and compares it with the golden for this screen and size. Being
    // fatal only within this function, its assertions still let the caller reach its clean-up
    // lines.
    void ExpectMatchesGolden(const std::string& screen) {
        const std::string name = screen + "_" + GetParam().label;
        const std::string out = dataFolder() / (name + ".png");
        std::string error;
        ASSERT_TRUE(backend_->Screenshot(out, error)) << error;
        const std::string golden = kGoldenDir + "/" + name + ".png";
        const char* upd = std::getenv("TRAINSIM_UPDATE_GOLDEN");
        const bool update = upd && std::string(upd) == "1";
        // A missing golden is written but fails the test, so a new picture cannot pass unnoticed;
        // the next run compares against it. With the update variable set to exactly "1" the copy
        // counts as a pass.
        if (update || !std::filesystem::exists(golden)) {
            std::filesystem::create_directories(kGoldenDir);
            std::filesystem::copy_file(out, golden,
                                       std::filesystem::copy_options::overwrite_existing);
            if (!update) FAIL() << "no golden image yet; wrote " << golden;
            return;
        }
        int w1, h1, n1, w2, h2, n2;
        // Asking for 4 channels makes both buffers width * height * 4 bytes whatever the files
        // store, which the comparison loop relies on.
        std::unique_ptr<unsigned char, void (*)(void*)> a(stbi_load(out.c_str(), &w1, &h1, &n1, 4),
                                                          stbi_image_free);
        std::unique_ptr<unsigned char, void (*)(void*)> b(
            stbi_load(golden.c_str(), &w2, &h2, &n2, 4), stbi_image_free);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(w1, w2);
        ASSERT_EQ(h1, h2);
        size_t bad = 0;
        const size_t total = static_cast<size_t>(w1) * h1;
        // Counts channel values, not pixels: one wrong pixel can add up to 4. A difference of 8 or
        // less out of 255 is tolerated.
        for (size_t i = 0; i < total * 4; ++i)
            if (std::abs(int(a.get()[i]) - int(b.get()[i])) > 8) ++bad;
        // The count is divided by the number of pixels, so 1280x800 (1,024,000 pixels) allows 2048
        // differing values and 1280x720 (921,600 pixels) allows 1843.
        if (double(bad) / double(total) <= 0.002) return;
        // The process id keeps test processes running side by side from overwriting each other's
        // failure pictures.
        const std::string kept =
            (std::filesystem::temp_directory_path() /
             ("trainsim-screen-" + name + "-" + std::to_string(::getpid()) + ".png"))
                .string();
        std::filesystem::copy_file(out, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << name << ": " << bad << " channel values differ from " << golden << " (see "
                      << kept << ")";
    }

    std::unique_ptr<VideoBackend> backend_;
};

using screentest::ClaimedRewardsDay;

TEST_P(FrontendScreens, MenuAfterItsOpening) {
    ClaimedRewardsDay();
    Open("Menu", 4.0f);
    ExpectMatchesGolden("menu");
    Clock::Reset();
}

// A first start on the 13th: the daily-bonus page with day 1 due covers the menu.
TEST_P(FrontendScreens, MenuDailyBonusPage) {
    Clock::SetSimulated(true);
    double t = 0;
    Clock::ParseIso8601("2027-03-13T09:00:00Z", t);
    Clock::SetUtc(t);
    Open("Menu", 1.0f);
    ExpectMatchesGolden("daily_bonus");
    // The clock is shared by the whole process, so the simulated date must not reach later tests.
    Clock::Reset();
}

TEST_P(FrontendScreens, GarageFirstVisit) {
    Open("TrainSelection", 1.5f);
    ExpectMatchesGolden("garage");
}

TEST_P(FrontendScreens, LevelMapWithObjectives) {
    Open("LevelSelection", 2.5f);
    ExpectMatchesGolden("map");
}

TEST_P(FrontendScreens, ResultScreens) {
    Open("Level1", 0.1f);
    // Both result screens show this one run; between them only the failure type changes, so the
    // order of the two halves matters.
    TrainController* run = screentest::SetLevelThreeResult();
    ASSERT_TRUE(run);
    Open("LevelComplete", 2.0f);
    ExpectMatchesGolden("level_complete");
    run->failTyepe = FailType::Crashed;
    Open("LevelFail", 1.5f);
    ExpectMatchesGolden("level_fail");
}

// Half way through the bar; the tip is drawn from a dice shared by the whole run, so the picture
// shows the first one whichever test opened the screen before.
TEST_P(FrontendScreens, LoadingScreenPartWay) {
    Loading::LevelToGO = "Level1";
    Open("Loading", 0.5f);
    GameObject* tip = GameObject::Find("Canvas/infotext");
    ASSERT_TRUE(tip && tip->GetComponent<Text>());
    tip->GetComponent<Text>()->text = "Tip : Drive with in speed limit to earn more XP";
    // One more frame, so that the replaced tip is drawn before the screenshot.
    Run(0.02f);
    ExpectMatchesGolden("loading");
    // The target level is static and would otherwise outlast this test.
    Loading::LevelToGO.clear();
}

TEST_P(FrontendScreens, DerailedScreen) {
    Open("levelFailed", 2.5f);
    ExpectMatchesGolden("derailed");
}

// Runs each test once per size. The labels go into test names, which allow only letters, digits
// and underscores, hence "16x10" rather than a colon.
INSTANTIATE_TEST_SUITE_P(Screens, FrontendScreens,
                         ::testing::Values(ScreenSize{1280, 800, "16x10"},
                                           ScreenSize{1280, 720, "16x9"}),
                         [](const auto& info) { return std::string(info.param.label); });
} // namespace
