#pragma once
// The level map: one marker per level joined by roads, dragged sideways with a lagging glide,
// a small train figure that drives to the newest unlocked level, the objectives popup that
// opens by itself for that level, and the free-gift popup.
//
// Camera clamp: the map camera's x stays within [kCamMinX, kCamMaxX], which fits the markers of
// the map scene (level 1 at x = 1.6, level 20 at x = 54.61).
#include "engine/core/Component.h"

#include <vector>

/// Level map controller (one per "LevelSelection" scene).
class LevelSelection : public engine::Behaviour {
  public:
    /// Lower camera bound: the single-precision value just below 1.6.
    static constexpr float kCamMinX = 1.59999990463256836f;
    static constexpr float kCamMaxX = 54.61f;

    /// Parent of the markers; child i is level i + 1.
    engine::Ref<engine::GameObject> LevelContainer;
    /// Parent of the road paths; child i leads to level i + 1, its children are way points.
    engine::Ref<engine::GameObject> PathsContainer;
    /// Filled at start: the children of `LevelContainer` / `PathsContainer`.
    std::vector<engine::Ref<engine::GameObject>> AllLevels;
    std::vector<engine::Ref<engine::GameObject>> AllPaths;
    /// Filled at start: the way points of the road to `LevelToGo` (world positions).
    std::vector<engine::Vector3> PathtoGo;
    /// Pulsed at every touch.
    engine::Ref<engine::GameObject> playbt;
    engine::Ref<engine::GameObject> leveltext;
    /// Newest unlocked level, at most 20.
    int LevelToGo = 1;
    /// The small train figure.
    engine::Ref<engine::GameObject> Train;
    /// The map camera; only its x changes.
    engine::Ref<engine::GameObject> MyCam;
    /// Drag state in viewport units (0 to 1 across the screen).
    float xPrev = 0.0f;
    float xCur = 0.0f;
    float xDif = 0.0f;
    /// A touch is in progress.
    bool Dragging = false;
    /// Level chosen by the last tap (kept across scenes).
    static int LevelSelected;
    /// Stored `LevelsUnlocked` and `StarsSaved`.
    int LevelsUnlocked = 0;
    std::vector<int> StarsArray;
    /// Animated parts of the free-gift popup.
    engine::Ref<engine::GameObject> freeClaim;
    engine::Ref<engine::GameObject> FreeGiftChild;
    /// The objectives popup (carries `ObjectivePopUp`).
    engine::Ref<engine::GameObject> Objective;
    /// The free-gift popup.
    engine::Ref<engine::GameObject> FreeGift;

    void Awake() override;
    void Update() override;

    /// Opens the garage.
    void Back();
    /// Opens level `levelnum` through the loading screen.
    void GotoLevl(int levelnum);
    /// Shows the objectives of `LevelToGo` (the map's first frame).
    void AutoObjective();
    /// Offers the waiting free gift, if any, and restarts the countdown.
    void showfreegift();
    /// Pays the free gift (500 coins) and closes its popup.
    void ClaimFreeGift();

  private:
    bool FreeGiftShowing() const;
    void OnTapReleased();
};
