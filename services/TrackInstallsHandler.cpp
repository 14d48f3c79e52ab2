/*
 * Sends one install-count request and remembers its success in the preferences. Initialize is a
 * routine that sets isInitialized at its end whether the request was skipped, served or failed, so
 * code waiting on the flag is not held up by a network error.
 */
#include "services/TrackInstallsHandler.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "services/GameConstants_Trelvo.h"
#include "services/ServerAddress.h"
#include "services/StoreLinks.h"
#include "services/TrelvoLibHandler_Trelvo.h"
#include "services/WebRequest.h"

using namespace engine;

void TrackInstallsHandler::Awake() {
    Instance = this;
}

// The query is added after Resolve, so a replaced address carries the package id too.
std::string TrackInstallsHandler::RequestAddress(const std::string& packageId) const {
    return ServerAddress::Resolve(TrackServer + "/gamedownload/installcount.php",
                                  ServerAddress::kInstallCount) +
           "?gamesid=" + StoreLinks::UrlEncode(packageId);
}

Routine TrackInstallsHandler::Initialize() {
    // Only the key's presence counts, not its value.
    if (Prefs::HasKey(GameConstants_Trelvo::INSTALLCOUNT_INCREASE)) {
        co_await NextFrame{};
        isInitialized = true;
        co_return;
    }
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    const std::string pkg = bridge ? bridge->packageName : std::string();
    auto request = WebRequest::Get(RequestAddress(pkg), 10.0f, 4096);
    // `request` stays alive in the routine's frame, so the pointer is valid throughout the wait.
    WebRequest* w = request.get(); // a plain pointer: the wait must not own the request
    co_await WaitUntil([w] { return w->isDone(); });
    if (request->isError()) {
        Log::Info("Download count couldn't be increased");
    } else {
        Log::Info("Download count increased Successfully");
        // Stored only after success; after an error the key stays absent and the next start asks
        // again.
        Prefs::SetString(GameConstants_Trelvo::INSTALLCOUNT_INCREASE, "Increased");
    }
    isInitialized = true;
}

ENGINE_REGISTER_TYPE(TrackInstallsHandler, engine::Behaviour) {
    type.field("Instance", &TrackInstallsHandler::Instance)
        .field("TrackServer", &TrackInstallsHandler::TrackServer)
        .field("isInitialized", &TrackInstallsHandler::isInitialized)
        .method("Initialize", &TrackInstallsHandler::Initialize);
}
