#include "frontend/Loading.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <random>

using namespace engine;

std::string Loading::LevelToGO;

namespace {
constexpr std::array<const char*, 3> kTips = {
    "Tip : Drive with in speed limit to earn more XP",
    "Tip : Upgrade engine for better performance",
    "Tip : Don't forget to blow horn at crossing",
};
// A fixed seed keeps headless runs repeatable.
std::mt19937 tipDice(7u);
} // namespace

void Loading::Start() {
    StartCoroutine(LoadLevel());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(kTips.size()) - 1);
    if (infotext) infotext->text = kTips[pick(tipDice)];
}

Routine Loading::LoadLevel() {
    for (;;) {
        if (value < 100) {
            value += 1;
            // Once the screen is up, the level's document is made while the bar fills, so the
            // level opens sooner when it is full. (Done once; the load makes it itself if this
            // fails, and reports why.)
            if (value == 3) SceneManager::PrepareScene(LevelToGO);
            // The level's shader combinations drawn once more: the driver drops the least
            // recently used ones, and the front end has built many since the game started.
            if (value == 4) Renderer::WarmUp();
            if (Bar) Bar->fillAmount = value * 0.01f;
            co_await WaitForSeconds(0.003f);
            continue;
        }
        if (SceneManager::BuildIndexOf(LevelToGO) < 0) {
            // Opening a scene that does not exist would leave the player on a full bar for
            // ever with no hint; say what is missing instead.
            Log::Error("Loading: no scene named \"" + LevelToGO +
                       "\" in the build list; set Loading.LevelToGO before opening \"Loading\"");
            co_return;
        }
        SceneManager::LoadScene(LevelToGO);
        co_return;
    }
}

ENGINE_REGISTER_TYPE(Loading, engine::Behaviour) {
    type.field("Bar", &Loading::Bar)
        .field("value", &Loading::value)
        .field("infotext", &Loading::infotext)
        .field("LevelToGO", &Loading::LevelToGO)
        .method("LoadLevel", &Loading::LoadLevel);
}
