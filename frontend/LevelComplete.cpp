/*
 * Settles a finished run and then presents it. Start copies the result out of the TrainController,
 * scales and pays the coins, merges the stars into the stored table and moves the unlock on, and
 * only then starts the star animation and the texts. The scaled reward stays in Money, where
 * DoubleRewardadd reads it again, and LevelsUnlocked keeps its value from before the unlock, which
 * NextLevel tests. The buttons lead on to other scenes, the rating panel or calls into PluginHub.
 */
#include "frontend/LevelComplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "frontend/PluginHub.h"
#include "frontend/ResultMusic.h"
#include "frontend/StoreLink.h"
#include "levelrun/TrainController.h"
#include "persistence/PrefsArray.h"
#include "persistence/ProgressKeys.h"

#include <algorithm>
#include <string>

using namespace engine;

Ref<LevelComplete> LevelComplete::_inst;

namespace {
constexpr int kStarSlots = 50;

// Grows the buttons in from an x scale of 0.4. Only the X axis is animated, so the zeros for y and
// z have no effect; unset entries are skipped.
void PopIn(const std::vector<Ref<GameObject>>& buttons) {
    for (auto& b : buttons) {
        if (!b) continue;
        Tween::ScaleFrom(b.get(), {0.4f, 0, 0}, 1.0f,
                         {.ease = EaseType::EaseOutElastic, .axes = TweenAxes::X});
    }
}
} // namespace

// The star count is clamped first, so -1 counts as 0 and 5 as 3. The cast drops the fraction: a
// reward of 250 pays 250, 187 (from 187.5), 125 or 83.
int LevelComplete::ScaleReward(int reward, int stars) {
    const float r = static_cast<float>(reward);
    switch (std::clamp(stars, 0, 3)) {
    case 3:
        return reward;
    case 2:
        return static_cast<int>(r * 0.75f);
    case 1:
        return static_cast<int>(r * 0.5f);
    default:
        return static_cast<int>(r * (1.0f / 3.0f));
    }
}

void LevelComplete::Awake() {
    _inst = this;
}

void LevelComplete::Start() {
    // The ad and the music change are set up before the run is looked up, so they also happen when
    // there is no run.
    Invoke("ShowAd", 0.75f);
    ResumeMusicStopEffects();

    TrainController* run = TrainController::instance.get();
    if (!run) {
        // Opened without a finished run (e.g. straight from a scene list): nothing to pay.
        Log::Error("LevelComplete: no finished level run to show; reach this screen by "
                   "completing a level");
        // Without a run curLevel stays 0, so DoubleRewardadd finds slot -1 and pays nothing, while
        // the buttons still lead out of the screen.
        PopIn(AllButtons);
        return;
    }
    LevelsUnlocked = ProgressKeys::ReadLevelsUnlocked();
    starsCollected = run->LevelStars;
    XP = run->TotalXP;
    curLevel = run->CurLevel;
    Log::Info("CL: " + std::to_string(curLevel) + "UL: " + std::to_string(LevelsUnlocked));

    // Levels count from 1 and the tables from 0. The slot is checked against Money and StarsArray
    // separately because their sizes differ; a level without a Money entry pays 0 but can still
    // record stars and unlock the next level.
    const int slot = curLevel - 1;
    int reward = 0;
    if (slot >= 0 && slot < static_cast<int>(Money.size())) {
        // Overwriting the entry is what lets DoubleRewardadd pay the scaled amount. This must run
        // once per screen, since a second pass would scale the result again: 1000 with two stars
        // becomes 750, then 562.
        Money[slot] = ScaleReward(Money[slot], starsCollected);
        reward = Money[slot];
    } else {
        Log::Error("LevelComplete: Money has no reward for level " + std::to_string(curLevel) +
                   "; give it one entry per level");
    }
    ProgressKeys::AddToBalance(reward);

    StarsArray = ProgressKeys::ReadStarTable();
    // Only ever grows the table, filling with zeros, so stars already stored are kept.
    if (static_cast<int>(StarsArray.size()) < kStarSlots) StarsArray.resize(kStarSlots, 0);
    // Keeps the better result: a stored 3 survives a replay that ends with 1 star.
    if (slot >= 0 && slot < static_cast<int>(StarsArray.size()) &&
        StarsArray[slot] < starsCollected)
        StarsArray[slot] = starsCollected;
    PrefsArray::SetIntArray("StarsSaved", StarsArray);

    // Only finishing the newest unlocked level moves progress on: with 5 unlocked, level 5 stores
    // 6, while a replay of level 3 changes nothing. The member LevelsUnlocked is deliberately left
    // at 5 here, as NextLevel relies on the earlier value.
    if (curLevel == LevelsUnlocked) {
        Log::Info("Increase Level");
        Prefs::SetInt("LevelsUnlocked", curLevel + 1);
    }

    StartCoroutine(ShowStars(starsCollected));
    if (XPText) XPText->text = ": " + std::to_string(XP);
    if (RewardText) RewardText->text = ": " + std::to_string(reward);
    PopIn(AllButtons);
}

// Runs as a coroutine beside the rest of the screen. After the first half second the stars appear
// 0.3 seconds apart, at about 0.5, 0.8 and 1.1 seconds.
Routine LevelComplete::ShowStars(int stars) {
    co_await WaitForSeconds(0.5f);
    // Limits the loop to the images present, whatever star count the run reports.
    const int n = std::min(stars, static_cast<int>(Stars.size()));
    for (int i = 0; i < n; ++i) {
        if (Stars[i]) {
            Stars[i]->SetActive(true);
            Tween::ScaleFrom(Stars[i].get(), {1.5f, 0, 0}, 0.2f,
                             {.ease = EaseType::EaseOutQuad, .axes = TweenAxes::X});
        }
        // The wait stands outside the null check, so an unset image leaves a gap and the later
        // stars keep their timing.
        co_await WaitForSeconds(0.3f);
    }
}

void LevelComplete::ShowAd() {
    PluginHub::Call("ShowInterstialAd");
}

// Goes on to the garage unless the unlock count read at start was exactly 10 and no "Rate" key is
// stored. In that case it opens the rating panel and stays on this screen; CloseRate then does the
// scene change.
void LevelComplete::NextLevel() {
    if (LevelsUnlocked != 10 || Prefs::HasKey("Rate")) {
        SceneManager::LoadScene("TrainSelection");
        return;
    }
    // Stored before the panel opens, so the prompt counts as shown even if the game is closed
    // while it is up. A second press of the same button then goes straight to the garage.
    Prefs::SetInt("Rate", 1);
    if (RatePanel) RatePanel->SetActive(true);
    if (RateBtn)
        Tween::ScaleFrom(RateBtn.get(), {0.2f, 0, 0}, 1.0f,
                         {.ease = EaseType::EaseOutElastic, .axes = TweenAxes::X});
    if (RateChild) Tween::PunchRotation(RateChild.get(), {0, 0, 3.0f}, 1.1f);
}

void LevelComplete::GoHome() {
    SceneManager::LoadScene("Menu");
}

// Only asks for the video; the coins are added in DoubleRewardadd.
void LevelComplete::DoubleCoins() {
    PluginHub::Call("ShowRewardedVideoAd", static_cast<int>(HubReward::DoubleReward));
}

// Start has already paid the scaled reward once, so this adds the same amount again and shows the
// sum: 750 paid earlier, 750 now, ": 1500" on screen.
void LevelComplete::DoubleRewardadd() {
    const int slot = curLevel - 1;
    if (slot < 0 || slot >= static_cast<int>(Money.size())) return;
    const int reward = Money[slot];
    ProgressKeys::AddToBalance(reward);
    if (RewardText) RewardText->text = ": " + std::to_string(reward * 2);
}

void LevelComplete::Share() {
    Log::Info("share fb");
    PluginHub::Call("NativeShare", static_cast<int>(HubShare::FACEBOOK));
}

void LevelComplete::ShareNormal() {
    Log::Info("SHARE NARMAL");
    PluginHub::Call("NativeShare", static_cast<int>(HubShare::COMMON));
}

void LevelComplete::mGames() {
    PluginHub::Call("MoreGames");
}

// Unlike CloseRate, this loads no scene, so the player comes back from the store page to this
// screen.
void LevelComplete::Rate() {
    if (RatePanel) RatePanel->SetActive(false);
    StoreLink::OpenAppPage(PackageName);
}

void LevelComplete::CloseRate() {
    if (RatePanel) RatePanel->SetActive(false);
    SceneManager::LoadScene("TrainSelection");
}

// Closing the panel is also what pays the gift of 500 coins.
void LevelComplete::CloseFreeGift() {
    ProgressKeys::AddToBalance(500);
    if (FreeGift) FreeGift->SetActive(false);
}

// "ShowAd" must be spelled as in the Invoke call in Start, which names the method by string; the
// compiler does not compare the two.
ENGINE_REGISTER_TYPE(LevelComplete, engine::Behaviour) {
    type.field("_inst", &LevelComplete::_inst)
        .field("Stars", &LevelComplete::Stars)
        .field("starsCollected", &LevelComplete::starsCollected)
        .field("curLevel", &LevelComplete::curLevel)
        .field("XP", &LevelComplete::XP)
        .field("XPText", &LevelComplete::XPText)
        .field("RewardText", &LevelComplete::RewardText)
        .field("AllButtons", &LevelComplete::AllButtons)
        .field("StarsArray", &LevelComplete::StarsArray)
        .field("LevelsUnlocked", &LevelComplete::LevelsUnlocked)
        .field("Money", &LevelComplete::Money)
        .field("FreeGift", &LevelComplete::FreeGift)
        .field("RatePanel", &LevelComplete::RatePanel)
        .field("RateChild", &LevelComplete::RateChild)
        .field("RateBtn", &LevelComplete::RateBtn)
        .field("PackageName", &LevelComplete::PackageName)
        .method("ShowAd", &LevelComplete::ShowAd)
        .method("ShowStars", &LevelComplete::ShowStars)
        .method("NextLevel", &LevelComplete::NextLevel)
        .method("GoHome", &LevelComplete::GoHome)
        .method("DoubleCoins", &LevelComplete::DoubleCoins)
        .method("DoubleRewardadd", &LevelComplete::DoubleRewardadd)
        .method("Share", &LevelComplete::Share)
        .method("ShareNormal", &LevelComplete::ShareNormal)
        .method("mGames", &LevelComplete::mGames)
        .method("Rate", &LevelComplete::Rate)
        .method("CloseRate", &LevelComplete::CloseRate)
        .method("CloseFreeGift", &LevelComplete::CloseFreeGift);
}
