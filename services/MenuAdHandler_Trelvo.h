#pragma once
// The controller of "BaseScene": shows the start-up menu advert (an interstitial of the first
// network that has one ready, or the game maker's own advert image), then opens the game's
// first scene, PluginManager's `NextScene`.
#include "engine/core/Component.h"

#include <string>

class MenuAdHandler_Trelvo : public engine::Behaviour {
  public:
    static engine::Ref<MenuAdHandler_Trelvo> Instance;
    /// A menu advert was started in this run (it runs once per run).
    static bool isAdLoaded;

    // ---- scene references ----
    /// The own-advert panel (hidden until its image is shown).
    engine::Ref<engine::GameObject> MenuAd;
    /// The image inside it.
    engine::Ref<engine::GameObject> menuAd;

    // ---- run-time ----
    /// Index into the base document's `MenuAds`.
    int PresentAdIndex = 0;
    int TotalAdsCount = 0;
    /// The advert image file shown (empty until then).
    std::string menuAdTexture;
    /// The game scene has been asked for.
    bool gameSceneRequested = false;

    void Awake() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

    void LoadMenuAd();
    void LoadAd();
    /// Close button of the panel.
    void Close();
    /// Tap on the advert image: the promoted app's store page.
    void OnAdClick();
    /// Opens `NextScene` (once).
    void LoadGameScene();

  private:
    void ShowOwnAd();
    void LocalDataThenGame();
};
