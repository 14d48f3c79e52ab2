/*
 * Shows one level's targets and limits and starts that level. Awake makes sure the three per-level
 * tables are filled, ShowObjective copies one row into the texts and remembers the level, and
 * GotoLeve passes that level on to the loading screen. The tables stay reachable to other code
 * through the static instance.
 */
#include "frontend/ObjectivePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/Loading.h"
#include "levelrun/ObjectivesTable.h"

#include <cstdio>

using namespace engine;

Ref<ObjectivePopUp> ObjectivePopUp::instance;

// Each table is filled on its own, so one set in the scene is kept while an empty one takes the
// shared values.
void ObjectivePopUp::Awake() {
    if (!maxXP.empty() && !TotalTime.empty() && !TotalStops.empty()) return;
    const ObjectivesTable& table = ObjectivesTable::Get();
    if (maxXP.empty()) maxXP = table.maxXP;
    if (TotalTime.empty()) TotalTime = table.TotalTime;
    if (TotalStops.empty()) TotalStops = table.TotalStops;
}

void ObjectivePopUp::OnEnable() {
    instance = this;
}

// Minutes are not split into hours: 3600 gives "60:00". The buffer holds even the largest int,
// "35791394:07".
std::string ObjectivePopUp::FormatTime(int seconds) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void ObjectivePopUp::ShowObjective(int level) {
    Log::Info("clicked");
    if (Child) Child->transform()->setLocalScale({1, 1, 1});
    Log::Info("Show Obj" + std::to_string(level));
    Level = level;

    const size_t i = static_cast<size_t>(level - 1);
    // All three tables must cover the level, so the shortest one sets the limit. Level 0 would
    // wrap to a huge index; the test for level < 1 rejects it.
    if (level < 1 || i >= maxXP.size() || i >= TotalTime.size() || i >= TotalStops.size()) {
        Log::Error("ObjectivePopUp: no objectives for level " + std::to_string(level) +
                   "; give maxXP, TotalTime and TotalStops one entry per level");
        return;
    }
    // Pictures are optional: a level without one keeps the previous sprite and still gets its
    // texts.
    if (LvlImg && i < LevelImages.size()) LvlImg->sprite = LevelImages[i];
    if (LevelText) LevelText->text = "Level " + std::to_string(level);
    // One, two and three thirds, rounded down: 500 gives 166, 333 and 500. Multiplying before
    // dividing matters, as 500 / 3 * 2 would give 332.
    const int m = maxXP[i];
    if (Star1Target) Star1Target->text = std::to_string(m / 3) + "XP";
    if (Star2Target) Star2Target->text = std::to_string((m * 2) / 3) + "XP";
    if (Star3Target) Star3Target->text = std::to_string(m) + "XP";
    if (StopsText) StopsText->text = std::to_string(TotalStops[i]);
    if (TimeText) TimeText->text = FormatTime(TotalTime[i]);
}

// Deactivates the whole object, not just Child; instance keeps pointing here.
void ObjectivePopUp::CloseObj() {
    gameObject()->SetActive(false);
}

void ObjectivePopUp::GotoLeve() {
    Log::Info("GotoLevel" + std::to_string(Level));
    // Set before the load, because the loading screen reads it to know what to open: level 3
    // becomes "Level3".
    Loading::LevelToGO = "Level" + std::to_string(Level);
    SceneManager::LoadScene("Loading");
}

ENGINE_REGISTER_TYPE(ObjectivePopUp, engine::Behaviour) {
    type.field("LevelText", &ObjectivePopUp::LevelText)
        .field("Star1Target", &ObjectivePopUp::Star1Target)
        .field("Star2Target", &ObjectivePopUp::Star2Target)
        .field("Star3Target", &ObjectivePopUp::Star3Target)
        .field("StopsText", &ObjectivePopUp::StopsText)
        .field("TimeText", &ObjectivePopUp::TimeText)
        .field("Level", &ObjectivePopUp::Level)
        .field("maxXP", &ObjectivePopUp::maxXP)
        .field("TotalTime", &ObjectivePopUp::TotalTime)
        .field("TotalStops", &ObjectivePopUp::TotalStops)
        .field("LevelImages", &ObjectivePopUp::LevelImages)
        .field("LvlImg", &ObjectivePopUp::LvlImg)
        .field("Child", &ObjectivePopUp::Child)
        .field("instance", &ObjectivePopUp::instance)
        .method("ShowObjective", &ObjectivePopUp::ShowObjective)
        .method("CloseObj", &ObjectivePopUp::CloseObj)
        .method("GotoLeve", &ObjectivePopUp::GotoLeve);
}
