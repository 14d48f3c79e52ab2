/*
 * Decides at start-up whether the menu advert image must be fetched again, and fetches it if so.
 * Initialize() compares the package and day remembered in Prefs with the common document and the
 * local date, downloads through WebRequest, and has PromoImageFile put the bytes at ImagePath().
 * Each way out of it passes through Done(), so a live plug-in manager is told even when nothing
 * was fetched. The cross-promotion icons run in a coroutine of their own, which the menu advert
 * does not wait for.
 */
#include "services/TrelvoAdHandler_Trelvo.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "services/CommonData.h"
#include "services/DownloadMiniGamesTask.h"
#include "services/GameConstants_Trelvo.h"
#include "services/GameDataHandler.h"
#include "services/PluginManager.h"
#include "services/PromoImageFile.h"
#include "services/ServerDataHandler.h"
#include "services/WebRequest.h"

#include <cstdio>

using namespace engine;

void TrelvoAdHandler_Trelvo::Awake() {
    Instance = this;
}

std::string TrelvoAdHandler_Trelvo::ImagePath() {
    return Paths::persistentData() + "/trelvo_ad.jpg";
}

std::string TrelvoAdHandler_Trelvo::Today() {
    const DateTime d = Clock::LocalDateTime();
    char buf[16];
    // The zero padding gives the form DaysSince() reads back; four-digit years take 10 characters
    // plus the terminator, within the 16 of the buffer.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

int TrelvoAdHandler_Trelvo::DaysSince(const std::string& date) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The extra %c catches trailing text: a clean date converts three values, one with a letter
    // after the day converts four and counts as unreadable.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return -1;
    if (m < 1 || m > 12 || d < 1 || d > 31) return -1;
    const DateTime now = Clock::LocalDateTime();
    // Subtracting day numbers ignores the time of day, so a stamp made just before midnight is 1
    // day old minutes later. A date in the future gives a negative result.
    return static_cast<int>(Clock::DaysFromCivil(now.year, now.month, now.day) -
                            Clock::DaysFromCivil(y, m, d));
}

void TrelvoAdHandler_Trelvo::Done() {
    // Set before the manager is told, so code run by that call already sees the flag as true.
    isIntialized = true;
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OnTrelvoAdLoaded();
}

Routine TrelvoAdHandler_Trelvo::DownloadMiniMoreGames() {
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    if (!data || !data->CommonData) co_return;
    // Copies: the loop waits between apps.
    const std::string folder = data->CommonData->MiniMoreGames->folderLocation;
    const std::vector<std::string> pkgs = data->CommonData->MiniMoreGames->miniGamesPkg;
    const int version = data->CommonData->MiniMoreGames->version;
    const PluginManager* pm = PluginManager::Instance.live();
    const bool portrait = pm && pm->isPotraitGame;
    // The counter is shared by the tasks, so it goes back to zero before the first one starts.
    DownloadMiniGamesTask::count = 0;
    const int total = static_cast<int>(pkgs.size());
    for (int i = 0; i < total; ++i) {
        std::string large, icon, error;
        // An app whose links cannot be built is passed over with a warning; the others keep their
        // own index i, and total still counts it.
        if (!DownloadMiniGamesTask::Links(folder, pkgs[i], portrait, large, icon, error)) {
            Log::Warning("Promotion app " + std::to_string(i) + " skipped: " + error);
            continue;
        }
        DownloadMiniGamesTask task(large, icon, pkgs[i], i);
        co_await task.Run(total, version);
    }
}

Routine TrelvoAdHandler_Trelvo::Initialize() {
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    GameDataHandler* gd = GameDataHandler::Instance.live();
    if (!data || !data->CommonData) {
        Done();
        co_return;
    }
    const CommonData& common = *data->CommonData;
    // Needs a connection and loaded game data, since the stored version is the one compared. The
    // coroutine is only started here, not awaited.
    if (PluginManager::isInternetAvailable && gd && gd->GameData &&
        common.MiniMoreGames->version != gd->GameData->miniMoregamesVersion)
        StartCoroutine(DownloadMiniMoreGames());

    const std::string pkg = common.MenuAd->TrelvoAd->PackageName;
    const std::string prev = Prefs::GetString(GameConstants_Trelvo::PreviousAdPkg);
    const std::string when = Prefs::GetString(GameConstants_Trelvo::MENUAD_DOWNLOADED);
    if (Prefs::HasKey(GameConstants_Trelvo::PreviousAdPkg) && prev == pkg &&
        Prefs::HasKey(GameConstants_Trelvo::MENUAD_DOWNLOADED)) {
        const int days = DaysSince(when);
        // Only an image stamped today is reused. A stamp of yesterday gives 1, an unreadable one
        // -1 and one from the future a negative number, and all three lead to a new download.
        if (days >= 0 && days < 1) {
            Done();
            co_return;
        }
    }
    if (!PluginManager::isInternetAvailable) {
        Done();
        co_return;
    }
    const PluginManager* pm = PluginManager::Instance.live();
    // With no live manager the landscape link is used.
    const std::string link = pm && pm->isPotraitGame ? common.MenuAd->TrelvoAd->Portrait_Link
                                                     : common.MenuAd->TrelvoAd->Landscape_Link;
    auto r = WebRequest::Get(link, 20.0f, PromoImageFile::kMaxImageBytes);
    WebRequest* w = r.get(); // a plain pointer: the wait must not own the request
    // The local r keeps the request alive during this wait. It ends at the latest once the
    // 20-second time-out has passed, because isDone() checks the deadline itself.
    co_await WaitUntil([w] { return w->isDone(); });
    std::string error;
    if (r->isError()) {
        Log::Info("Menu advert image not fetched (" + r->error() + "); going on without it");
    } else if (!PromoImageFile::Replace(ImagePath(), r->text(), error)) {
        Log::Warning("Menu advert image from " + link + " not used: " + error +
                     "; the old image stays");
    } else {
        // Day and package are stored only after the file was replaced, so a failed attempt is
        // tried again at the next start.
        Prefs::SetString(GameConstants_Trelvo::MENUAD_DOWNLOADED, Today());
        Prefs::SetString(GameConstants_Trelvo::PreviousAdPkg, pkg);
    }
    // A failed download would otherwise leave the start-up waiting for good.
    Done();
}

ENGINE_REGISTER_TYPE(TrelvoAdHandler_Trelvo, engine::Behaviour) {
    type.field("Instance", &TrelvoAdHandler_Trelvo::Instance)
        .field("isIntialized", &TrelvoAdHandler_Trelvo::isIntialized)
        .method("Initialize", &TrelvoAdHandler_Trelvo::Initialize)
        .method("DownloadMiniMoreGames", &TrelvoAdHandler_Trelvo::DownloadMiniMoreGames);
}
