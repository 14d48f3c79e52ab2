/*
 * Reacts to scene loads by reporting pages and raising prompts. Install registers one listener,
 * which sorts the loaded scene by name into menu, level or level-complete. For the last it reads
 * the finished level from the run's controller and picks the rate prompt or the share prompt.
 * Without a live PluginManager a load is ignored.
 */
#include "services/ScenePrompts.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "levelrun/SceneLinks.h"
#include "services/AnalyticsHandler_Trelvo.h"
#include "services/BaseData.h"
#include "services/GameDataHandler.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace engine;

// "Level7" gives 7 and "Level42" gives 42; "Level07", "Level100" and "LevelComplete" give 0, which
// callers treat as not a level.
int ScenePrompts::LevelOfScene(const char* name) {
    if (std::strncmp(name, "Level", 5) != 0) return 0;
    const char* d = name + 5;
    const size_t n = std::strlen(d);
    if (n < 1 || n > 2 || d[0] == '0') return 0;
    for (size_t i = 0; i < n; ++i)
        if (d[i] < '0' || d[i] > '9') return 0;
    return std::atoi(d);
}

namespace {
bool Listed(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

void OnSceneLoaded(Scene* s) {
    PluginManager* pm = PluginManager::Instance.live();
    if (!s || !pm) return;
    if (s->name == "Menu") {
        pm->SetReachedPage(static_cast<int>(Page::Menu_Page), 0);
    } else if (int level = ScenePrompts::LevelOfScene(s->name.c_str())) {
        pm->SetReachedPage(static_cast<int>(Page::Game_Page), level);
    } else if (s->name == "LevelComplete") {
        double d = 0;
        // The finished run's controller stays readable after its scene has gone.
        Object* run = SceneLinks::GetStatic("TrainController", "instance").asObject();
        // Without a readable level number neither prompt is shown.
        if (!run || !SceneLinks::Get(run, "CurLevel").asNumber(d)) return;
        const int level = static_cast<int>(d);
        ServerDataHandler* data = ServerDataHandler::Instance.live();
        GameDataHandler* gd = GameDataHandler::Instance.live();
        // The order matters: each pointer is tested before the part that reads through it. Missing
        // data makes this false, which leads to the share prompt.
        const bool rateDue = data && data->BaseData && data->BaseData->RatePopUp->isEnabled &&
                             Listed(data->BaseData->RatePopUp->levelNumbers, level) && gd &&
                             gd->GameData && !gd->GameData->isRated;
        if (rateDue)
            pm->ShowRatePopUp(level);
        else
            pm->ShowSharePopUp(level);
    }
}
} // namespace

void ScenePrompts::Install() {
    // A second registration would report each page twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    SceneManager::AddSceneLoadedListener(OnSceneLoaded);
}
