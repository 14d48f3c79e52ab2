/*
 * Takes the application from launch to its next scene, and passes sign-in, score and store
 * requests to their handlers. Start runs the reachability check, whose result enters
 * OnInternetChecked: offline loads `NextScene` at once, while online requests the server
 * documents, after which OnServerDataLoaded leads through the version check and ContinueToGame to
 * BaseScene. Some steps wait for a dialog or advert callback, and `startupDone` keeps a late or
 * repeated one from loading the scene again. HitServer sets the clock alongside without holding
 * start-up back.
 */
#include "services/PluginManager.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "services/BridgeManager_Trelvo.h"
#include "services/GameConstants_Trelvo.h"
#include "services/GooglePlayGamesHandler.h"
#include "services/InternetHandler.h"
#include "services/ServerAddress.h"
#include "services/ServerDataHandler.h"
#include "services/ServerDocuments.h"
#include "services/TimeText.h"
#include "services/TrelvoLibHandler_Trelvo.h"
#include "services/WebRequest.h"

#include <memory>

using namespace engine;

Ref<PluginManager> PluginManager::Instance;
bool PluginManager::isInternetAvailable = false;

void PluginManager::Awake() {
    // Only the first scene holds the plug-in object; a second copy (the first scene loaded
    // again) goes, and the first keeps running the services.
    if (Instance && Instance.get() != this) {
        // `Instance` is left alone here, so it goes on pointing at the first copy.
        Destroy(gameObject());
        return;
    }
    Instance = this;
    // The flag is static and may hold a value from an earlier instance; until the check answers,
    // the game counts as offline.
    isInternetAvailable = false;
    // Only a root object is marked to survive scene loads; under a parent, its lifetime follows
    // the parent's.
    if (!transform()->parent()) DontDestroyOnLoad(gameObject());
}

void PluginManager::Start() {
    // Stops a duplicate that Awake has marked for destruction should its Start still run, and lets
    // the check start only once per instance.
    if (Instance.get() != this || internetCheckStarted_) return;
    internetCheckStarted_ = true;
    InternetHandler* check = InternetHandler::Instance.live();
    if (!check) {
        Log::Warning("PluginManager: no InternetHandler on the plug-in object; starting offline");
        OnInternetChecked(false);
        return;
    }
    Ref<PluginManager> self(this);
    // The routine runs on the InternetHandler, not on this component, so the callback holds a Ref
    // and drops the result if this object has gone meanwhile.
    check->StartCoroutine(check->CheckInternetConnection([self](bool ok) {
        if (PluginManager* pm = self.live()) pm->OnInternetChecked(ok);
    }));
}

void PluginManager::Update() {
    AdvertsTick();
}

void PluginManager::OnApplicationPause(bool paused) {
    // ==== ADVERTS: the application going to the background / returning ====
    // (reminders: LocalNotificationHandler_Trelvo hears the same call on this object)
}

double PluginManager::CurrentDateTime() const {
    // The stored time plus the real seconds since it was stored. A time of 1000 stored at 5 s
    // reads as 1007.5 at 12.5 s. `currentDateTime` and `currentDateTimeAt` must therefore be
    // written together.
    return currentDateTime + (Time::realtimeSinceStartup() - currentDateTimeAt);
}

bool PluginManager::StringToDateTime(const std::string& text, double& out) {
    return TimeText::Parse(text, out);
}

void PluginManager::OnInternetChecked(bool reachable) {
    // Must be set before HitServer starts, because that routine reads it to choose between the
    // time service and the device clock.
    isInternetAvailable = reachable;
    Log::Info(std::string("Internet available: ") + (reachable ? "true" : "false"));
    StartCoroutine(HitServer());
    if (reachable) {
        RequestingServerData();
    } else {
        // Offline: no documents, no adverts, no version check.
        startupDone = true;
        // Goes directly to `NextScene`, bypassing BaseScene and its advert. With `startupDone`
        // already set, a later ContinueToGame or LoadNextScene returns at once.
        SceneManager::LoadScene(NextScene);
    }
}

void PluginManager::RequestingServerData() {
    if (ServerDataHandler* data = ServerDataHandler::Instance.live()) {
        StartCoroutine(data->LoadServerData());
    } else {
        Log::Warning("PluginManager: no ServerDataHandler on the plug-in object; going on "
                     "without configuration documents");
        // The version check is left out too, since it has no document to compare with.
        ContinueToGame();
    }
}

Routine PluginManager::HitServer() {
    // Sets the time and the moment it was taken as a pair. `isTimeFetched` becomes true here as
    // well, so it says that a time is available, not that the time service supplied it.
    auto useDeviceClock = [this] {
        currentDateTime = Clock::LocalNow();
        currentDateTimeAt = Time::realtimeSinceStartup();
        isTimeFetched = true;
    };
    if (!isInternetAvailable) {
        useDeviceClock();
        co_return;
    }
    auto request = WebRequest::Get(
        ServerAddress::Resolve(GameConstants_Trelvo::DATE_TIME_URL, ServerAddress::kTime), 10.0f,
        256);
    // `request` lives in the coroutine's frame until the routine ends, so the plain pointer stays
    // valid for the whole wait.
    WebRequest* waiting = request.get(); // plain pointer: see WebRequest.h
    co_await WaitUntil([waiting] { return waiting->isDone(); });
    double t = 0;
    // The error is tested before the text, so a failed request's body is never parsed. All three
    // outcomes leave a usable time behind.
    if (request->isError()) {
        Log::Info("Time service failed (" + request->error() + "); using the device clock");
        useDeviceClock();
    } else if (!TimeText::Parse(request->text(), t)) {
        Log::Warning("Time service answered a malformed time '" +
                     TimeText::Printable(request->text()) + "'; using the device clock");
        useDeviceClock();
    } else {
        // The parsed value reaches the member only after a successful parse, so a malformed answer
        // cannot disturb the clock.
        currentDateTime = t;
        currentDateTimeAt = Time::realtimeSinceStartup();
        isTimeFetched = true;
        Log::Info("Server time: " + TimeText::Format(t));
    }
}

// The plan is made before the version check, because that check can go straight on into
// ContinueToGame and its advert branches.
void PluginManager::OnServerDataLoaded() {
    // The advert plan, with lastShown = AdToAdDelay so that the first request passes.
    EnsureAdverts();
    CheckGameUpdatedVersion();
}

void PluginManager::CheckGameUpdatedVersion() {
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    // Without a document or a bridge there is nothing to compare: the game goes on rather than
    // stopping at a black first scene.
    if (!data || !data->BaseData || !bridge) {
        ContinueToGame();
        return;
    }
    // Only "ARM" and "X86" have a version to compare; with any other answer the game goes on
    // without the check.
    const std::string family = bridge->GetArchitecture();
    std::string expected;
    if (family == "ARM")
        expected = data->BaseData->version->armv7;
    else if (family == "X86")
        expected = data->BaseData->version->x86;
    else {
        ContinueToGame();
        return;
    }
    // An empty expected version means the document names none for this family.
    if (expected.empty() || expected == appVersion) {
        ContinueToGame();
        return;
    }
    Log::Info("Installed version " + appVersion + ", current " + expected);
    ShowUpdateVersionDailog();
}

void PluginManager::ShowUpdateVersionDailog() {
    if (TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live()) {
        // Set before the dialog is requested, so that an answer arriving during the call is
        // already accepted. Start-up then rests until an answer moves it on.
        versionDialogWaiting_ = true;
        bridge->ShowAlertDialog("Please Update The Game To Latest Version!!!", "Update", "Cancel",
                                NativeDialogType::UPDATEPOPUP);
    } else {
        ContinueToGame();
    }
}

void PluginManager::OnUpdateVersionCancel() {
    // A cancel with no version dialog waiting is ignored, and clearing the flag makes a second
    // cancel harmless to the start-up sequence.
    if (!versionDialogWaiting_) return;
    versionDialogWaiting_ = false;
    ContinueToGame();
}

void PluginManager::ContinueToGame() {
    if (startupDone) return;
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    const bool haveList = data && data->BaseData && !data->BaseData->MenuAds.empty();
    // Only the first entry decides what is prepared here; later ones are not looked at. `haveList`
    // guards the index, and a missing or empty list gives NONE, which loads the next scene
    // directly.
    const ADS first = haveList ? data->BaseData->MenuAds[0] : ADS::NONE;
    if (first == ADS::TRELVO) {
        // ==== ADVERTS: the own-advert preparation calls OnTrelvoAdLoaded() when the image is
        // ready (or skipped). ====
        StartTrelvoAd();
    } else if (first == ADS::ADMOB) {
        // ==== ADVERTS: the AdMob adapter's first menu-page load result calls
        // OnAdmobInitialized(). ====
        InitializeMenuAdmob();
    } else {
        LoadNextScene();
    }
}

// No result is passed in, so a ready image and a skipped one continue in the same way.
void PluginManager::OnTrelvoAdLoaded() {
    LoadNextScene();
}

void PluginManager::OnAdmobInitialized() {
    LoadNextScene();
}

void PluginManager::LoadNextScene() {
    if (startupDone) return;
    // Set before the work below, so that a callback arriving during it returns at the guard. If a
    // load result is reported twice, the second report changes nothing.
    startupDone = true;
    // The advert networks are initialised before the scene is requested, and only when the check
    // found a connection.
    if (isInternetAvailable) OnDataLoaded();
    Log::Info("Loading BaseScene");
    SceneManager::LoadScene("BaseScene");
}

// Writes both sample documents to the log as JSON; nothing is stored or sent.
void PluginManager::CreateDefaultServerJSON() {
    Log::Info(ServerDocuments::ToJson(*ServerDocuments::SampleCommonData()));
    Log::Info(ServerDocuments::ToJson(*ServerDocuments::SampleBaseData()));
}

void PluginManager::RateUS() {
    if (TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live())
        bridge->OpenURL("market://details?id=" + bridge->packageName);
}

void PluginManager::ShowLeaderboard() {
    if (auto* g = GooglePlayGamesHandler::Instance.live()) g->SignIn(SignInType::LEADERBOARD);
}

void PluginManager::ShowAcheivments() {
    if (auto* g = GooglePlayGamesHandler::Instance.live()) g->SignIn(SignInType::ACHEIVMENTS);
}

void PluginManager::UnlockAchievment(std::string id) {
    if (auto* g = GooglePlayGamesHandler::Instance.live()) g->ReportProgress(id, 100);
}

void PluginManager::PushScoreToLeaderboard(std::string id, int score) {
    if (auto* g = GooglePlayGamesHandler::Instance.live()) g->ReportScore(id, score);
}

void PluginManager::GoogleSignIn() {
    auto* g = GooglePlayGamesHandler::Instance.live();
    if (!g) return;
    // One entry point serves as a toggle: a signed-in player is logged out, anyone else is signed
    // in with no page to open afterwards.
    if (g->isSignIn)
        g->Logout();
    else
        g->SignIn(SignInType::NONE);
}

void PluginManager::GoogleSignInOnStart() {
    if (auto* g = GooglePlayGamesHandler::Instance.live()) g->SignIn(SignInType::NONE);
}

void PluginManager::OnSignIn(bool success) {
    BridgeManager_Trelvo::OnSignInEvent(success);
}

void PluginManager::OnSignOut(bool success) {
    BridgeManager_Trelvo::OnSignInEvent(success);
}

// ==== ADVERTS: defaults until the advert orchestration and prompts join ====
// (OnNativeDialogAnswer, OnPromoCode, OnWebViewAnswer: services/PluginManagerPrompts.cpp)
void PluginManager::OnDataLoaded() {
    InitializeAdNetworks();
}
// ==== end ADVERTS ====

ENGINE_REGISTER_TYPE(PluginManager, engine::Behaviour) {
    type.field("Instance", &PluginManager::Instance);
    type.field("NextScene", &PluginManager::NextScene);
    type.field("isPotraitGame", &PluginManager::isPotraitGame);
    type.field("CommonDataURL", &PluginManager::CommonDataURL);
    type.field("BaseDataURL", &PluginManager::BaseDataURL);
    type.field("appVersion", &PluginManager::appVersion);
    type.field("isInternetAvailable", &PluginManager::isInternetAvailable);
    type.field("isTimeFetched", &PluginManager::isTimeFetched);
    type.field("startupDone", &PluginManager::startupDone);
    // Date-times read and write as text "2027-01-05T23:59:58" (the service's clock, no zone).
    type.property<std::string>(
        "currentDateTime", [](PluginManager& p) { return TimeText::Format(p.currentDateTime); },
        [](PluginManager& p, const std::string& s) {
            double t;
            // Text that does not parse leaves both fields as they were. On success the current
            // moment is stored too, so that CurrentDateTime runs on from the new value.
            if (TimeText::ParseIso(s, t)) {
                p.currentDateTime = t;
                p.currentDateTimeAt = Time::realtimeSinceStartup();
            }
        });
    type.property<std::string>("currentDate", [](PluginManager& p) {
        // The first ten characters are the date: "2027-01-05T23:59:58" gives "2027-01-05". It
        // comes from the stored time, so it does not change at midnight by itself.
        return TimeText::Format(p.currentDateTime).substr(0, 10);
    });
    // This name differs from `currentDateTime` only in its capital: here the running time is read,
    // there the stored one. It has no setter.
    type.property<std::string>(
        "CurrentDateTime", [](PluginManager& p) { return TimeText::Format(p.CurrentDateTime()); });
    type.method("RequestingServerData", &PluginManager::RequestingServerData);
    type.method("HitServer", &PluginManager::HitServer);
    type.method("OnServerDataLoaded", &PluginManager::OnServerDataLoaded);
    type.method("CheckGameUpdatedVersion", &PluginManager::CheckGameUpdatedVersion);
    type.method("ShowUpdateVersionDailog", &PluginManager::ShowUpdateVersionDailog);
    type.method("OnUpdateVersionCancel", &PluginManager::OnUpdateVersionCancel);
    type.method("ContinueToGame", &PluginManager::ContinueToGame);
    type.method("OnTrelvoAdLoaded", &PluginManager::OnTrelvoAdLoaded);
    type.method("OnAdmobInitialized", &PluginManager::OnAdmobInitialized);
    type.method("LoadNextScene", &PluginManager::LoadNextScene);
    type.method("CreateDefaultServerJSON", &PluginManager::CreateDefaultServerJSON);
    type.method("RateUS", &PluginManager::RateUS);
    type.method("ShowLeaderboard", &PluginManager::ShowLeaderboard);
    type.method("ShowAcheivments", &PluginManager::ShowAcheivments);
    type.method("UnlockAchievment", &PluginManager::UnlockAchievment);
    type.method("PushScoreToLeaderboard", &PluginManager::PushScoreToLeaderboard);
    type.method("GoogleSignIn", &PluginManager::GoogleSignIn);
    type.method("GoogleSignInOnStart", &PluginManager::GoogleSignInOnStart);
    type.method("OnSignIn", &PluginManager::OnSignIn);
    type.method("OnSignOut", &PluginManager::OnSignOut);
}
