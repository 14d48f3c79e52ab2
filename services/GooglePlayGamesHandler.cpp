/*
 * Signs the player in to the games service, passes on scores and achievements, and merges the
 * local game document with the cloud snapshot. SignIn stores what the sign-in is for, and
 * OnAuthenticated acts on it once the service answers. For CLOUD_DATA the path runs on through
 * OpenSavedGames, OnSavedGameOpened and OnSavedGameDataRead to Finish, which opens the next scene.
 * These steps are chained by callbacks, and `game` carries the snapshot name from the open to the
 * read and the commit.
 */
#include "services/GooglePlayGamesHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "services/GameConstants_Trelvo.h"
#include "services/GameDataFile.h"
#include "services/GameDataHandler.h"
#include "services/MenuAdHandler_Trelvo.h"
#include "services/PluginManager.h"
#include "services/TrelvoLibHandler_Trelvo.h"
#include "services/sdk/GamesService.h"

using namespace engine;

Ref<GooglePlayGamesHandler> GooglePlayGamesHandler::Instance;

namespace {
constexpr const char* kSnapshot = "GameName";

/// Only printable ASCII reaches the text form from the cloud bytes.
bool Ascii(const std::string& s) {
    // The cast matters where char is signed: a byte such as 0xC3 would compare as negative and
    // pass. One byte above 0x7e rejects the whole string, while an empty string passes.
    for (char c : s)
        if (static_cast<unsigned char>(c) > 0x7e) return false;
    return true;
}
} // namespace

void GooglePlayGamesHandler::Awake() {
    Instance = this;
}

void GooglePlayGamesHandler::SignIn(SignInType type) {
    // Offline, the request is dropped before signInType changes. The toast is skipped for NONE, a
    // sign-in that has no follow-up screen or merge.
    if (!PluginManager::isInternetAvailable) {
        if (type != SignInType::NONE)
            if (TrelvoLibHandler_Trelvo* b = TrelvoLibHandler_Trelvo::Instance.live())
                b->ShowToast("Internet Not Available");
        return;
    }
    // Must be set before Authenticate, because OnAuthenticated reads it to choose the follow-up.
    signInType = type;
    // The callback holds a Ref and tests live(), so an answer that comes after this component is
    // gone is ignored instead of reaching a dead `this`.
    Ref<GooglePlayGamesHandler> self(this);
    sdk::GamesService::Authenticate([self](bool success, std::string message) {
        if (GooglePlayGamesHandler* h = self.live()) h->OnAuthenticated(success, message);
    });
}

void GooglePlayGamesHandler::OnAuthenticated(bool success, std::string message) {
    isSignIn = success;
    // The hub hears of failures too, so this stays ahead of the early return.
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OnSignIn(success);
    Log::Info(std::string("Authentication::::") + (success ? "True" : "False") + message);
    if (!success) return;
    switch (signInType) {
    case SignInType::LEADERBOARD:
        sdk::GamesService::ShowLeaderboardUI();
        break;
    case SignInType::ACHEIVMENTS:
        sdk::GamesService::ShowAchievementsUI();
        break;
    case SignInType::CLOUD_DATA:
        OpenSavedGames(kSnapshot);
        Log::Info("Login Success");
        break;
    case SignInType::NONE:
        break;
    }
}

void GooglePlayGamesHandler::ReportScore(std::string leaderboardID, int score) {
    // A score reported while offline is dropped, not queued for later.
    if (PluginManager::isInternetAvailable) sdk::GamesService::ReportScore(leaderboardID, score);
}

void GooglePlayGamesHandler::ReportProgress(std::string achievmentID, float progress) {
    if (PluginManager::isInternetAvailable)
        sdk::GamesService::ReportProgress(achievmentID, progress);
}

void GooglePlayGamesHandler::IncrementAchievement(std::string achievmentID, int steps) {
    if (PluginManager::isInternetAvailable)
        sdk::GamesService::IncrementAchievement(achievmentID, steps);
}

void GooglePlayGamesHandler::Logout() {
    sdk::GamesService::SignOut();
    isSignIn = false;
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OnSignOut(false);
}

void GooglePlayGamesHandler::OpenSavedGames(std::string filename) {
    Ref<GooglePlayGamesHandler> self(this);
    // Kept in the member because the open callback carries just a success flag. The read and the
    // later commit both take the name from here, so it must not change while a merge is under way.
    game = filename;
    sdk::GamesService::OpenSnapshot(filename, [self](bool ok) {
        if (GooglePlayGamesHandler* h = self.live()) h->OnSavedGameOpened(ok);
    });
}

void GooglePlayGamesHandler::OnSavedGameOpened(bool success) {
    if (!success) {
        // No snapshot is open, so the name is cleared, but Finish still runs and the player goes
        // on with the local document untouched.
        game.clear();
        Finish();
        return;
    }
    Ref<GooglePlayGamesHandler> self(this);
    sdk::GamesService::ReadSnapshot(game, [self](bool ok, std::string bytes) {
        if (GooglePlayGamesHandler* h = self.live()) h->OnSavedGameDataRead(ok, bytes);
    });
}

void GooglePlayGamesHandler::OnSavedGameDataRead(bool success, std::string bytes) {
    GameDataHandler* data = GameDataHandler::Instance.live();
    if (!success || !data) {
        Finish();
        return;
    }
    const std::string path = GameConstants_Trelvo::LocalGameDataPath();
    // Cloud bytes that fail the Ascii test become an empty string and are then handled as if the
    // cloud held nothing.
    const std::string cloud = Ascii(bytes) ? bytes : std::string();
    const std::string local = data->getLocalGameData(path);
    // Writes out GameData as it stands at the moment of the call and dereferences it, so call this
    // after LoadText has succeeded or InitGameData has run.
    auto commit = [this, data] {
        sdk::GamesService::CommitSnapshot(game, GameDataFile::ToText(*data->GameData), nullptr);
    };
    // A copy that does not parse counts as absent, so the other copy (or a fresh document)
    // wins and the damaged one is replaced.
    bool haveLocal = !local.empty();
    bool haveCloud = !cloud.empty();
    // The cloud text is loaded just when the local one is unusable, so GameData still holds the
    // local document when both are present. For example, with a damaged local text and a good
    // cloud text, haveLocal turns false, the cloud is loaded, and the `!haveLocal` branch writes
    // it to the local file.
    if (haveLocal && !data->LoadText(local)) haveLocal = false;
    if (!haveLocal && haveCloud && !data->LoadText(cloud)) haveCloud = false;
    if (!haveCloud && !haveLocal) {
        data->InitGameData();
        data->SetLocalData(path, data->GameData.get());
        commit();
        Log::Info("Local Data::::New Data");
        Log::Info("Cloud Data::::New Data");
    } else if (!haveCloud) {
        data->SetLocalData(path, data->GameData.get());
        commit();
        Log::Info("Local Data::::" + local);
    } else if (!haveLocal) {
        // GameData came from the cloud here, so the snapshot needs no commit.
        data->SetLocalData(path, data->GameData.get());
        Log::Info("Cloud Data::::" + cloud);
    } else {
        // haveCloud means just "not empty" in this branch, as the cloud text was never parsed. The
        // commit replaces it with the local document.
        data->SetLocalData(path, data->GameData.get());
        commit();
        Log::Info("Local Data::::" + local);
        Log::Info("Cloud Data::::" + cloud);
    }
    Finish();
}

// Sets isInitialized before asking for a scene. The menu's ad handler takes precedence, and the
// hub's NextScene is the fallback. With neither alive, just the flag changes.
void GooglePlayGamesHandler::Finish() {
    isInitialized = true;
    if (MenuAdHandler_Trelvo* menu = MenuAdHandler_Trelvo::Instance.live()) {
        menu->LoadGameScene();
    } else if (PluginManager* pm = PluginManager::Instance.live()) {
        SceneManager::LoadScene(pm->NextScene);
    }
}

ENGINE_REGISTER_TYPE(GooglePlayGamesHandler, engine::Behaviour) {
    type.field("Instance", &GooglePlayGamesHandler::Instance);
    type.field("signInType", &GooglePlayGamesHandler::signInType);
    type.field("isSignIn", &GooglePlayGamesHandler::isSignIn);
    type.field("isInitialized", &GooglePlayGamesHandler::isInitialized);
    type.field("game", &GooglePlayGamesHandler::game);
    type.method("Initialize", &GooglePlayGamesHandler::Initialize);
    type.method("SignIn", &GooglePlayGamesHandler::SignIn);
    type.method("ReportScore", &GooglePlayGamesHandler::ReportScore);
    type.method("ReportProgress", &GooglePlayGamesHandler::ReportProgress);
    type.method("IncrementAchievement", &GooglePlayGamesHandler::IncrementAchievement);
    type.method("OpenSavedGames", &GooglePlayGamesHandler::OpenSavedGames);
    type.method("Logout", &GooglePlayGamesHandler::Logout);
}
