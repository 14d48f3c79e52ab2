/*
 * Fetches one app's two pictures in turn and, once the shared counter shows the whole list is
 * done, stores the new list and version in the saved game data. Run hands link and then icon to
 * Fetch, which waits for the request and passes the received bytes to PromoImageFile. The counter
 * is static, so it adds up over the tasks, and whichever finishes last does the saving.
 */
#include "services/DownloadMiniGamesTask.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "services/CommonData.h"
#include "services/GameDataHandler.h"
#include "services/Network.h"
#include "services/PluginManager.h"
#include "services/PromoImageFile.h"
#include "services/ServerDataHandler.h"
#include "services/WebRequest.h"

using namespace engine;

DownloadMiniGamesTask::DownloadMiniGamesTask(std::string link, std::string icon, std::string pkg,
                                             int fileIndex)
    : link(std::move(link)), icon(std::move(icon)), pkg(std::move(pkg)), fileIndex(fileIndex) {}

// No separator is added, so folder must end in a slash. With folder "F/" and a base name of
// "game", portrait gives "F/game.jpg", otherwise "F/game_L.jpg", and the icon is "F/game_I.png".
bool DownloadMiniGamesTask::Links(const std::string& folder, const std::string& pkg, bool portrait,
                                  std::string& large, std::string& iconLink, std::string& error) {
    std::string base;
    if (!PromoImageFile::BaseName(pkg, base, error)) return false;
    large = folder + base + (portrait ? ".jpg" : "_L.jpg");
    iconLink = folder + base + "_I.png";
    return true;
}

std::string DownloadMiniGamesTask::LargePath(int i) {
    return Paths::persistentData() + "/AD" + std::to_string(i) + ".jpg";
}

std::string DownloadMiniGamesTask::IconPath(int i) {
    return Paths::persistentData() + "/AD" + std::to_string(i) + "_I.png";
}

namespace {
/// Downloads `url` over `path`; false (old file kept) on any failure, logged.
Routine Fetch(std::string url, std::string path, bool* ok) {
    *ok = false;
    auto r = WebRequest::Get(url, 20.0f, PromoImageFile::kMaxImageBytes);
    WebRequest* w = r.get(); // a plain pointer: the wait must not own the request
    co_await WaitUntil([w] { return w->isDone(); });
    if (r->isError()) {
        Log::Info("Promotion image not fetched (" + r->error() + "): " + url);
        co_return;
    }
    std::string error;
    if (!PromoImageFile::Replace(path, r->text(), error)) {
        Log::Warning("Promotion image from " + url + " not used: " + error +
                     "; the old image stays");
        co_return;
    }
    *ok = true;
    Log::Info("Promotion image saved: " + path.substr(path.rfind('/') + 1));
}
} // namespace

Routine DownloadMiniGamesTask::Run(int total, int version) {
    if (!PluginManager::isInternetAvailable) co_return;
    bool ok = false;
    co_await Fetch(link, LargePath(fileIndex), &ok);
    // A failed large image ends the task before it is counted, so the total is not reached and the
    // saved version stays as it was.
    if (!ok || !PluginManager::isInternetAvailable) co_return;
    co_await Fetch(icon, IconPath(fileIndex), &ok);
    if (!ok) co_return;
    // With a total of 3, the first two tasks to get here see 1 and 2 and stop; the third sees 3
    // and saves.
    if (++count != total) co_return;
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    GameDataHandler* gd = GameDataHandler::Instance.live();
    if (!data || !data->CommonData || !gd || !gd->GameData) co_return;
    gd->GameData->miniMoregames = data->CommonData->MiniMoreGames->miniGamesPkg;
    gd->GameData->miniMoregamesVersion = version;
    gd->Save();
    Log::Info("Promotion icons fetched: " + std::to_string(total) + " apps, version " +
              std::to_string(version));
}
