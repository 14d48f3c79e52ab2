#pragma once
// The objectives popup of the level map, and at the same time the per-level limits table the
// level controller reads through `instance` when a level starts: XP for three stars, time limit
// and number of station stops of each of the 20 levels.
//
// Lifetime: `instance` is set each time a popup is enabled and never cleared; after the map
// scene has gone it still reads the last popup's tables (the engine keeps a destroyed component
// readable while a reference holds it).
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

/// Level objectives popup and per-level table.
class ObjectivePopUp : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> Star1Target;
    engine::Ref<engine::Text> Star2Target;
    engine::Ref<engine::Text> Star3Target;
    engine::Ref<engine::Text> StopsText;
    engine::Ref<engine::Text> TimeText;
    /// Level shown, 1-based.
    int Level = 0;
    /// Per level (index level − 1): XP for three stars, time limit in whole seconds, station
    /// arrivals. Left empty in the scene, they are filled from the objectives table.
    std::vector<int> maxXP;
    std::vector<int> TotalTime;
    std::vector<int> TotalStops;
    /// Sprite asset names, one per level.
    std::vector<std::string> LevelImages;
    /// Shows `LevelImages[level − 1]`.
    engine::Ref<engine::Image> LvlImg;
    /// The popup's panel, whose scale is reset when the popup opens.
    engine::Ref<engine::GameObject> Child;
    /// The popup enabled last.
    static engine::Ref<ObjectivePopUp> instance;

    void Awake() override;
    void OnEnable() override;

    /// Fills the popup for `level` (1-based).
    void ShowObjective(int level);
    /// Closes the popup.
    void CloseObj();
    /// Opens the level shown through the loading screen.
    void GotoLeve();

    /// "m:ss" of a time limit in whole seconds (185 → "3:05").
    static std::string FormatTime(int seconds);
};
