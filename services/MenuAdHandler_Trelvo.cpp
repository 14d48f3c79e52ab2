/*
 * Runs the start-up advert step of its scene and then loads the game's next scene. OnEnable starts
 * LoadMenuAd, which decides whether an advert is allowed; LoadAd then walks the base document's
 * `MenuAds` by `PresentAdIndex` until a source can be used. A closed panel, a skipped advert and
 * an exhausted list all go through LocalDataThenGame to LoadGameScene, while a shown interstitial
 * leaves that last call to its own close. `gameSceneRequested` lets several of these paths arrive
 * and still load the scene once.
 */
#include "services/MenuAdHandler_Trelvo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "services/AdmobHandler_Trelvo.h"
#include "services/AnalyticsHandler_Trelvo.h"
#include "services/GameDataHandler.h"
#include "services/MainThread.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/StoreLinks.h"
#include "services/TrelvoLibHandler_Trelvo.h"

#include <algorithm>

using namespace engine;

Ref<MenuAdHandler_Trelvo> MenuAdHandler_Trelvo::Instance;
bool MenuAdHandler_Trelvo::isAdLoaded = false;

void MenuAdHandler_Trelvo::Awake() {
    Instance = this;
}

void MenuAdHandler_Trelvo::OnEnable() {
    LoadMenuAd();
}

// Coming back from the background with the own-advert panel open counts as closing it, so a player
// who tapped through to the store returns to the game and not to the advert.
void MenuAdHandler_Trelvo::OnApplicationPause(bool paused) {
    if (!paused && MenuAd && MenuAd->activeSelf()) Close();
}

void MenuAdHandler_Trelvo::LoadMenuAd() {
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    const std::string self = bridge ? bridge->packageName : std::string();
    // `isAdLoaded` is static and outlives this component, so once it is set a later visit to the
    // scene goes straight to the game.
    bool show = data && data->CommonData && data->BaseData && !isAdLoaded;
    if (show) {
        // The list holds package names; a game that finds its own name there shows no menu advert.
        // Without a bridge `self` is empty and matches only an empty entry.
        const auto& exclude = data->CommonData->MenuAd->excludeMenuAds;
        show = std::find(exclude.begin(), exclude.end(), self) == exclude.end();
    }
    if (!show) {
        LocalDataThenGame();
        return;
    }
    TotalAdsCount = static_cast<int>(data->BaseData->MenuAds.size());
    LoadAd();
}

void MenuAdHandler_Trelvo::LoadAd() {
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    // Every source tried and none shown: the player goes on to the game rather than waiting on
    // an empty scene.
    if (PresentAdIndex >= TotalAdsCount || !data || !data->BaseData ||
        PresentAdIndex >= static_cast<int>(data->BaseData->MenuAds.size())) {
        LocalDataThenGame();
        return;
    }
    const ADS source = data->BaseData->MenuAds[PresentAdIndex];
    if (source == ADS::ADMOB) {
        Scene* scene = SceneManager::GetActiveScene();
        // Outside the scene with build index 1 the walk stops here: no advert is shown and no
        // scene is loaded.
        if (!scene || SceneManager::BuildIndexOf(scene->name) != 1) return;
        // ==== ADVERTS: the loaded AdMob interstitial; its close calls LoadGameScene() on the
        // main thread. ====
        AdmobHandler_Trelvo* admob = AdmobHandler_Trelvo::Instance.live();
        // Being loaded is not enough, since the show call can still decline; both must succeed
        // before the advert counts as started.
        if (admob && admob->InterstitialIsLoaded() && admob->ShowInterstitialIfReady()) {
            isAdLoaded = true;
            return;
        }
        // Moves on to the next source by calling itself, at most once per list entry. With [ADMOB,
        // TRELVO] and no interstitial ready, the index goes from 0 to 1 and the own advert is
        // tried; with [ADMOB] alone, index 1 equals the total of 1 and the game opens.
        ++PresentAdIndex;
        LoadAd();
    } else if (source == ADS::TRELVO) {
        // Set before the image is checked, so an own advert that ends up skipped also uses up this
        // run's advert.
        isAdLoaded = true;
        ShowOwnAd();
    } else {
        LocalDataThenGame();
    }
}

void MenuAdHandler_Trelvo::ShowOwnAd() {
    const std::string file = Paths::persistentData() + "/trelvo_ad.jpg";
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    const std::string promoted =
        data && data->CommonData ? data->CommonData->MenuAd->TrelvoAd->PackageName : "";
    std::string bytes;
    std::string error;
    const bool haveFile = Paths::ReadFile(file, bytes);
    const bool installed = bridge && !promoted.empty() && bridge->IsGameAlreadyInstalled(promoted);
    // A file that is not a readable image counts as missing (it came from the network).
    Texture probe;
    const bool readable = haveFile && probe.LoadImage(bytes);
    // The panel needs a decodable image, a promoted app not yet installed, and both scene
    // references; if one of these is lacking the advert is skipped.
    if (!readable || installed || !MenuAd || !menuAd) {
        if (haveFile && !readable) Log::Warning("Menu advert image " + file + " is not an image");
        Ref<MenuAdHandler_Trelvo> self(this);
        // Queued rather than called, so the scene change starts from the dispatcher's pass after
        // this call chain has returned. The lambda holds a Ref, not `this`, so nothing happens if
        // the component is gone by then.
        MainThread::Call([self] {
            if (MenuAdHandler_Trelvo* h = self.live()) h->LocalDataThenGame();
        });
        return;
    }
    menuAdTexture = file;
    if (Image* img = menuAd->GetComponent<Image>()) img->sprite = file;
    MenuAd->SetActive(true);
}

void MenuAdHandler_Trelvo::Close() {
    LocalDataThenGame();
    if (MenuAd) MenuAd->SetActive(false);
}

void MenuAdHandler_Trelvo::OnAdClick() {
    ServerDataHandler* data = ServerDataHandler::Instance.live();
    TrelvoLibHandler_Trelvo* bridge = TrelvoLibHandler_Trelvo::Instance.live();
    if (!data || !data->CommonData || !bridge) return;
    // The package id is document text: encoded, it stays the link's query value.
    bridge->OpenURL(StoreLinks::AppPage(data->CommonData->MenuAd->TrelvoAd->PackageName));
    if (PluginManager* pm = PluginManager::Instance.live())
        pm->SetReachedPage(static_cast<int>(Page::TrelvoAd_Clicked), 0);
}

void MenuAdHandler_Trelvo::LocalDataThenGame() {
    // The game data is loaded before the next scene is requested.
    if (GameDataHandler* gd = GameDataHandler::Instance.live()) gd->NoInternetLoadGameData();
    LoadGameScene();
}

void MenuAdHandler_Trelvo::LoadGameScene() {
    // Closing the panel by button and then by a return from the background would otherwise request
    // the scene twice.
    if (gameSceneRequested) return;
    gameSceneRequested = true;
    // ==== ADVERTS: the network-1 adapter ====
    PluginManager* pm = PluginManager::Instance.live();
    if (pm && PluginManager::isInternetAvailable) pm->InitializeEngineAds();
    // Without the plug-in object there is no `NextScene` to read, so the scene named "Menu" is
    // opened.
    const std::string next = pm ? pm->NextScene : std::string("Menu");
    Log::Info("Loading " + next);
    SceneManager::LoadScene(next);
}

ENGINE_REGISTER_TYPE(MenuAdHandler_Trelvo, engine::Behaviour) {
    type.field("Instance", &MenuAdHandler_Trelvo::Instance);
    type.field("isAdLoaded", &MenuAdHandler_Trelvo::isAdLoaded);
    type.field("MenuAd", &MenuAdHandler_Trelvo::MenuAd);
    type.field("menuAd", &MenuAdHandler_Trelvo::menuAd);
    type.field("PresentAdIndex", &MenuAdHandler_Trelvo::PresentAdIndex);
    type.field("TotalAdsCount", &MenuAdHandler_Trelvo::TotalAdsCount);
    type.field("menuAdTexture", &MenuAdHandler_Trelvo::menuAdTexture);
    type.field("gameSceneRequested", &MenuAdHandler_Trelvo::gameSceneRequested);
    type.method("LoadMenuAd", &MenuAdHandler_Trelvo::LoadMenuAd);
    type.method("LoadAd", &MenuAdHandler_Trelvo::LoadAd);
    type.method("Close", &MenuAdHandler_Trelvo::Close);
    type.method("OnAdClick", &MenuAdHandler_Trelvo::OnAdClick);
    type.method("LoadGameScene", &MenuAdHandler_Trelvo::LoadGameScene);
}
