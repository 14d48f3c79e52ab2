#pragma once
// The desktop's drawing of the native helper's screens, in the game's own UI: a toast line
// near the bottom of the screen (shown for 2 s of real time), a loading indicator, a yes/no
// dialog (with a text field for the promotion code) and the web view's stand-in panel. It lives
// on the plug-in object, so it is drawn above every scene.
//
// Dialog answers go to the object "PluginManager" as the native side's would:
// AlertCallback("yes"/"no"), or PromoCallback(text) for the dialog with a text field.
#include "engine/core/Component.h"

#include <string>

class NativeOverlay : public engine::Behaviour {
  public:
    // ---- run-time state (read by scripts) ----
    std::string toastText;
    float toastUntil = 0; // real time the toast hides
    bool dialogShown = false;
    std::string dialogTitle, dialogMessage, yesLabel, noLabel;
    bool dialogHasTextField = false;
    /// What the player typed into the dialog's text field.
    std::string dialogInput;
    bool loadingShown = false;
    std::string loadingText;
    std::string webPageLink;
    bool webPageShown = false;

    static engine::Ref<NativeOverlay> Instance;

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    /// Answers the open dialog: "yes" or "no" (a button press, or a script's `call`).
    void Answer(std::string answer);

    // ---- entry points of the desktop bridge (no-ops but for the state when absent) ----
    static void ShowToast(const std::string& msg);
    static void ShowLoading(const std::string& text);
    static void DismissLoading();
    static void ShowDialog(const std::string& title, const std::string& msg, const std::string& yes,
                           const std::string& no, bool textField);
    static void LoadWebPage(const std::string& link);
    static void ShowWebPage(bool shown);
    /// Sends `method(arg)` to the object "PluginManager" (if it exists).
    static void Send(const std::string& method, const std::string& arg);

  private:
    // Display texts, made when they change rather than every frame.
    std::string shownMessage_;
    std::string shownInput_;
    void RefreshInput() { shownInput_ = dialogInput + "_"; }
};
