#pragma once
// Opens the menu's exit page: the back key (Escape) on the menu when no plug-in hub runs (the
// hub's exit web page takes the back key otherwise), or the menu's exit button bound to
// OpenExit(). The page's own buttons then quit (Menu.Quit) or close it again
// (Menu.closeExit); so does a second back key while the page shows.
#include "engine/core/Component.h"

/// Exit-page opener of the main menu (on the menu's main camera object, beside `Menu`).
class ExitPageOpener : public engine::Behaviour {
  public:
    /// The exit page, shown by scaling it to 1.
    engine::Ref<engine::GameObject> ExitPage;

    void Update() override;
    /// Hides the menu (message "HideMenu") and shows the exit page.
    void OpenExit();
};
