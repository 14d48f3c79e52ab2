#pragma once
// The native helper on desktop. Toasts, dialogs, the loading indicator and the web view's
// stand-in are drawn in the game's own UI by NativeOverlay; installed apps and the processor
// family come from engine::Device (scripts set them with `device installed` and `device arch`);
// pages open in the desktop's browser through `xdg-open`, started with an argument vector
// (never a shell), and only for https addresses and http on the loopback host; store links
// ("market://details?id=PKG", "market://search?q=pub:NAME") are mapped to the store's web pages
// first. Headless runs open nothing (the call is recorded). Notifications are recorded only.
#include "services/NativeBridge.h"

class DesktopBridge : public NativeBridge {
  public:
    void Initilize(const std::string& listenerObject) override;
    void createNotificationChannel(const std::string& name, const std::string& description,
                                   const std::string& id) override;
    void showMessage(const std::string& msg) override;
    void showLoading(const std::string& title, const std::string& message) override;
    void dismissLoading() override;
    void showAlertDialog(const std::string& title, const std::string& msg, const std::string& yes,
                         const std::string& no, bool textField) override;
    void nativeShare(const std::string& package, const std::string& text) override;
    void nativeIntentShare(const std::string& link) override;
    bool isAppInstalled(const std::string& package) override;
    void loadWebView(const std::string& link, const std::string& listener) override;
    void showWebView() override;
    void hideWebView() override;
    void SetNotification(const std::string& product, const std::string& package, int id,
                         int64_t timeInMilliSeconds, const std::string& message) override;
    void CancelNotification(int id) override;
    std::string osArch() override;
    bool openUrl(const std::string& url) override;

    /// The web address a link opens: https pages and http pages on loopback as they are, store
    /// links as the store's web pages; empty for anything else (other schemes, control
    /// characters, package ids or names holding anything but letters, digits, "._-" and spaces).
    static std::string BrowserAddress(const std::string& url);
    /// Web root of the store's pages (a setting: TRAINSIM_STORE_WEB overrides it).
    static std::string StoreWebRoot();
};
