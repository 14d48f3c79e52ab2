#pragma once
// The platform side of the native helper: toasts, dialogs, the loading indicator, the web view,
// sharing, installed apps, notifications, opening pages, the processor family. One interface;
// the desktop implementation (DesktopBridge) draws toasts and dialogs in the game's own UI and
// takes the device facts from engine::Device. Answers come back as messages by method name to
// the object "PluginManager" (AlertCallback, PromoCallback, WebViewCallback,
// OnShareAppNotFound), on the main thread.
//
// Every call is also recorded (name and arguments) so scripts and tests can see what the game
// asked of the platform: `toast.last`, `toast.count`, `sdk.calls showMessage`.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NativeBridge {
  public:
    virtual ~NativeBridge() = default;

    virtual void Initilize(const std::string& listenerObject) = 0;
    virtual void createNotificationChannel(const std::string& name, const std::string& description,
                                           const std::string& id) = 0;
    virtual void showMessage(const std::string& msg) = 0;
    virtual void showLoading(const std::string& title, const std::string& message) = 0;
    virtual void dismissLoading() = 0;
    /// Yes/no dialog; with `textField` the dialog has a text field and answers with the text
    /// through PromoCallback.
    virtual void showAlertDialog(const std::string& title, const std::string& msg,
                                 const std::string& yes, const std::string& no, bool textField) = 0;
    virtual void nativeShare(const std::string& package, const std::string& text) = 0;
    virtual void nativeIntentShare(const std::string& link) = 0;
    virtual bool isAppInstalled(const std::string& package) = 0;
    /// Loads the page at `link` into the hidden web view; answers go to `listener`.
    virtual void loadWebView(const std::string& link, const std::string& listener) = 0;
    virtual void showWebView() = 0;
    virtual void hideWebView() = 0;
    virtual void SetNotification(const std::string& product, const std::string& package, int id,
                                 int64_t timeInMilliSeconds, const std::string& message) = 0;
    virtual void CancelNotification(int id) = 0;
    /// The system property `os.arch` ("aarch64", "x86_64", "armv7l").
    virtual std::string osArch() = 0;
    /// Opens a store or web page: "market://details?id=...", "market://search?q=pub:...",
    /// https pages. False (nothing opened) for anything else.
    virtual bool openUrl(const std::string& url) = 0;

    /// The bridge in use (the desktop one unless a test installs another).
    static NativeBridge& Current();
    /// Installs `b` (null: back to the desktop bridge).
    static void Install(std::unique_ptr<NativeBridge> b);

    // ---- the record, for scripts and tests (main thread) ----
    struct CallRecord {
        std::string method;
        std::vector<std::string> args;
    };
    static const std::vector<CallRecord>& calls();
    static const std::string& lastToast();
    static int toastCount();
    /// Forgets the record.
    static void ResetRecord();

  protected:
    static void RecordCall(std::string method, std::vector<std::string> args);
};
