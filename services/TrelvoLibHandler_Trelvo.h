#pragma once
// The game's side of the native helper (on the plug-in object): every operation the services
// layer asks of the platform goes through here to the NativeBridge, and the platform's answers
// arrive here as messages by method name (AlertCallback, PromoCallback, WebViewCallback,
// OnShareAppNotFound). It remembers which dialog is open (`nativeDialogType`).
#include "engine/core/Component.h"
#include "services/NativeDialogType.h"

#include <cstdint>
#include <string>

class TrelvoLibHandler_Trelvo : public engine::Behaviour {
  public:
    static engine::Ref<TrelvoLibHandler_Trelvo> Instance;

    /// The product name native dialogs and notifications show.
    std::string productName = "Passenger Train Driver";
    /// This app's package id.
    std::string packageName = "com.trelvo.passengertrain";
    /// The dialog open now (run-time).
    NativeDialogType nativeDialogType = NativeDialogType::NONE;
    /// The exit page link handed to the web view (run-time).
    std::string exitPageLink;

    void Awake() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void ShowToast(std::string msg);
    void ShowLoading();
    void DismissLoading();
    void ShowAlertDialog(std::string msg, std::string yes, std::string no, NativeDialogType kind);
    void ShowAlertPromoCode(std::string msg, std::string yes, std::string no,
                            NativeDialogType kind);
    /// Shares `text` to the app `package`, or `link` through the system sheet (empty package).
    void NativeSharing(std::string package, std::string text);
    bool IsGameAlreadyInstalled(std::string pkg);
    /// Loads the exit page of the common document into the web view.
    void LoadWebView();
    void ShowWebView();
    void HideWebView();
    void SetLocalNotification(int id, int64_t timeInMilliSeconds, std::string message);
    void CancelNotification(int id);
    /// First three characters of `os.arch`, in capitals ("ARM", "X86", "AAR").
    std::string GetArchitecture();
    /// Opens a store link or web page (see DesktopBridge for what is opened).
    bool OpenURL(std::string url);

    // ---- answers of the platform (messages to "PluginManager") ----
    void AlertCallback(std::string eventName);
    void PromoCallback(std::string promocode);
    void WebViewCallback(std::string action);
    void OnShareAppNotFound(std::string pkg);
};
