#pragma once
// The level-complete screen: turns the finished run's stars into coins, records the best stars,
// unlocks the next level, animates the stars, offers a doubled reward for a video and, once in
// the game's life (after level 10), asks the player to rate the game.
//
// The run is read from `TrainController.instance`, which outlives the level scene. `_inst` is
// set when the screen is created; the hub pays the doubled reward through it, and a reward
// that arrives after the screen has gone pays nothing.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

/// Level-complete screen controller (one per "LevelComplete" scene).
class LevelComplete : public engine::Behaviour {
  public:
    static engine::Ref<LevelComplete> _inst;
    /// The three star images, hidden until animated in.
    std::vector<engine::Ref<engine::GameObject>> Stars;
    /// Copies of the run's `LevelStars`, `CurLevel` and `TotalXP`.
    int starsCollected = 0;
    int curLevel = 0;
    int XP = 0;
    engine::Ref<engine::Text> XPText;
    engine::Ref<engine::Text> RewardText;
    /// Popped in on start.
    std::vector<engine::Ref<engine::GameObject>> AllButtons;
    /// The stored best-stars table.
    std::vector<int> StarsArray;
    /// Stored `LevelsUnlocked` as read when the screen started (not updated afterwards).
    int LevelsUnlocked = 0;
    /// Coin reward per level (index level − 1), 20 entries; the finished level's entry is
    /// scaled in place by the stars.
    std::vector<int> Money;
    engine::Ref<engine::GameObject> FreeGift;
    engine::Ref<engine::GameObject> RatePanel;
    engine::Ref<engine::GameObject> RateChild;
    engine::Ref<engine::GameObject> RateBtn;
    /// This game's package id for the store page behind Rate() (a release setting).
    std::string PackageName = "com.railwaystudio.passengertrain";

    void Awake() override;
    void Start() override;

    void ShowAd();
    /// Stepwise star animation.
    engine::Routine ShowStars(int stars);
    /// Rate prompt (once) or the garage.
    void NextLevel();
    void GoHome();
    void DoubleCoins();
    /// Hub callback after a completed double-reward video: pays the scaled reward again.
    void DoubleRewardadd();
    void Share();
    void ShareNormal();
    void mGames();
    void Rate();
    void CloseRate();
    void CloseFreeGift();

    /// A level reward scaled by stars: 3 → r, 2 → r × 0.75, 1 → r × 0.5, 0 → r × ⅓, each in
    /// single precision truncated towards zero (1000 pays 1000, 750, 500 or 333).
    static int ScaleReward(int reward, int stars);
};
