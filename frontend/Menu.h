#pragma once
// The main menu: the opening animation (title drop, strip slide, buttons rising, small buttons
// popping in one after another, a drifting flare) and the menu's button operations. It sits on
// the menu's main camera object, which is where the store panel sends "ShowMenu" when it
// closes.
#include "engine/core/Component.h"

#include <string>
#include <vector>

/// Main menu controller (one per "Menu" scene).
class Menu : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> SettingsPanel;
    /// The coin store panel (carries `Store`).
    engine::Ref<engine::GameObject> StorePanel;
    /// The main buttons; they rise into place at start.
    std::vector<engine::Ref<engine::GameObject>> MenuButtons;
    /// The small buttons; the first six pop in one after another.
    std::vector<engine::Ref<engine::GameObject>> miniButtons;
    /// A light flare that drifts to `FlarePos` over 40 s, 10 s after start.
    engine::Ref<engine::GameObject> FlareObj;
    engine::Ref<engine::GameObject> FlarePos;
    /// Object holding the title camera.
    engine::Ref<engine::GameObject> TitleCam;
    engine::Ref<engine::GameObject> ExitPage;
    /// Parent of all menu buttons.
    engine::Ref<engine::GameObject> AllButns;
    engine::Ref<engine::GameObject> NewTitle;
    engine::Ref<engine::GameObject> Strip;
    /// Publisher name for the more-games store search (a release setting).
    std::string PublisherName = "Railway Studio";

    void Start() override;

    /// Fades to black and opens the garage 1 s later.
    void Play();
    void GotoNext();
    void ShowSettings(bool show);
    void ShowStore();
    void HideMenu();
    void ShowMenu();
    void closeExit();
    void Quit();
    void Achievment();
    void LeaderBoard();
    /// Opens the platform store's search for the publisher's other games.
    void mGames();
    /// The plug-in hub's promotion-code dialog (settings panel); nothing without a hub.
    void PromoCode();
    /// Opens the sign-in page (the scene "Login"; settings panel).
    void SignIn();
    /// Delayed part of the opening: the main buttons rise a further 4 units.
    void DelayedMove();
    /// Delayed part of the opening: the flare drifts to `FlarePos`.
    void moveFlare();
};
