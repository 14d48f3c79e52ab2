/*
 * Passes the game's platform requests to the NativeBridge and routes the platform's answers on to
 * the PluginManager. The dialog calls store their kind in nativeDialogType before the native
 * dialog opens, and AlertCallback() reads it later, because an answer carries only an event name.
 * The update prompt is special: after "yes" its kind stays set while the player is away, and
 * OnApplicationPause() clears it on return and lets the start-up go on. Answers that arrive while
 * no PluginManager is live are dropped.
 */
#include "services/TrelvoLibHandler_Trelvo.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "services/GameConstants_Trelvo.h"
#include "services/NativeBridge.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"

#include <cctype>

using namespace engine;

// The header only declares this static member, so it needs one definition here.
Ref<TrelvoLibHandler_Trelvo> TrelvoLibHandler_Trelvo::Instance;

namespace {
// The bridge is looked up at each call, so no reference to it is kept between calls.
NativeBridge& B() {
    return NativeBridge::Current();
}
} // namespace

void TrelvoLibHandler_Trelvo::Awake() {
    Instance = this;
}

void TrelvoLibHandler_Trelvo::OnEnable() {
    // Being a function-local static, the flag is shared by all instances: a second handler, or the
    // same one enabled again, does not repeat the set-up below.
    static bool started = false; // the native object is made once per run
    if (started) return;
    started = true;
    // The argument is the name of the object to which the platform addresses its answers;
    // LoadWebView() passes the same one.
    B().Initilize("PluginManager");
    B().createNotificationChannel("channel name", "channel_description", "channel_id");
    // Reminders scheduled by an earlier run: "12#15#..." (positive whole numbers only; anything
    // else in the stored text is skipped).
    const std::string ids = Prefs::GetString(GameConstants_Trelvo::NOTIFICATION_IDS);
    size_t from = 0;
    // The test is <= so that the text after the last '#' is looked at too. "12#15#" gives the
    // pieces "12", "15" and an empty one, which is skipped; from then becomes 7, past the size of
    // 6, and the loop ends.
    while (from <= ids.size()) {
        size_t at = ids.find('#', from);
        if (at == std::string::npos) at = ids.size();
        const std::string piece = ids.substr(from, at - from);
        // Nine digits make at most 999999999, which fits a 32-bit int, so std::stoi below cannot
        // throw for range. An empty piece is ruled out here as well, since stoi would throw on it.
        bool digits = !piece.empty() && piece.size() <= 9;
        for (char c : piece)
            digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits && std::stoi(piece) > 0) B().CancelNotification(std::stoi(piece));
        from = at + 1;
    }
}

void TrelvoLibHandler_Trelvo::OnApplicationPause(bool paused) {
    // Back from the store with the update prompt still open: the start-up goes on.
    if (!paused && nativeDialogType == NativeDialogType::UPDATEPOPUP) {
        // Cleared before the call, so that a later resume does not report the same prompt again.
        nativeDialogType = NativeDialogType::NONE;
        if (PluginManager* pm = PluginManager::Instance.live()) pm->OnUpdateVersionCancel();
    }
}

void TrelvoLibHandler_Trelvo::OnApplicationQuit() {
    // ==== GAME DATA: the document is written when the application quits ====
}

void TrelvoLibHandler_Trelvo::ShowToast(std::string msg) {
    B().showMessage(msg);
}

void TrelvoLibHandler_Trelvo::ShowLoading() {
    B().showLoading("Loading", "Wait");
}

void TrelvoLibHandler_Trelvo::DismissLoading() {
    B().dismissLoading();
}

void TrelvoLibHandler_Trelvo::ShowAlertDialog(std::string msg, std::string yes, std::string no,
                                              NativeDialogType kind) {
    // Stored first, because the answer has to find the kind already in place when it reaches
    // AlertCallback().
    nativeDialogType = kind;
    B().showAlertDialog(productName, msg, yes, no, false);
}

void TrelvoLibHandler_Trelvo::ShowAlertPromoCode(std::string msg, std::string yes, std::string no,
                                                 NativeDialogType kind) {
    nativeDialogType = kind;
    // The last argument is what sets this dialog apart from the plain one in ShowAlertDialog(). A
    // code the player enters comes back through PromoCallback().
    B().showAlertDialog(productName, msg, yes, no, true);
}

void TrelvoLibHandler_Trelvo::NativeSharing(std::string package, std::string text) {
    if (package.empty())
        B().nativeIntentShare(text);
    else
        B().nativeShare(package, text);
}

bool TrelvoLibHandler_Trelvo::IsGameAlreadyInstalled(std::string pkg) {
    return B().isAppInstalled(pkg);
}

void TrelvoLibHandler_Trelvo::LoadWebView() {
    // Emptied first, so a link from an earlier call is not used again. Without a common document
    // the web view is handed the empty link.
    exitPageLink.clear();
    if (ServerDataHandler* data = ServerDataHandler::Instance.live())
        if (data->CommonData) {
            const PluginManager* pm = PluginManager::Instance.live();
            const auto& page = *data->CommonData->ExitPage;
            // The landscape page is the fallback when no manager is live.
            exitPageLink = pm && pm->isPotraitGame ? page.Portrait_Link : page.Landscape_Link;
        }
    B().loadWebView(exitPageLink, "PluginManager");
}

void TrelvoLibHandler_Trelvo::ShowWebView() {
    B().showWebView();
}

void TrelvoLibHandler_Trelvo::HideWebView() {
    B().hideWebView();
}

void TrelvoLibHandler_Trelvo::SetLocalNotification(int id, int64_t timeInMilliSeconds,
                                                   std::string message) {
    // The id given here is the one CancelNotification() takes. The product and package names come
    // from the fields, so values set on the object show up in the notification.
    B().SetNotification(productName, packageName, id, timeInMilliSeconds, message);
}

void TrelvoLibHandler_Trelvo::CancelNotification(int id) {
    B().CancelNotification(id);
}

std::string TrelvoLibHandler_Trelvo::GetArchitecture() {
    // substr accepts a shorter name and returns what there is. "aarch64" becomes "AAR" and
    // "x86_64" becomes "X86", so callers that compare the result must expect "AAR" as well as
    // "ARM" on ARM devices.
    std::string a = B().osArch().substr(0, 3);
    for (char& c : a)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return a;
}

bool TrelvoLibHandler_Trelvo::OpenURL(std::string url) {
    return B().openUrl(url);
}

void TrelvoLibHandler_Trelvo::AlertCallback(std::string eventName) {
    // Taken before any call to the manager, which may open another dialog and overwrite the field.
    const NativeDialogType kind = nativeDialogType;
    PluginManager* pm = PluginManager::Instance.live();
    if (!pm) return;
    if (kind == NativeDialogType::UPDATEPOPUP) {
        if (eventName == "yes") {
            // The kind is left at UPDATEPOPUP on purpose: OnApplicationPause(false) looks for it
            // to resume the start-up. Clearing it here would leave the start-up waiting.
            pm->RateUS(); // the start-up waits for the player to come back
        } else if (eventName == "no") {
            // Cleared before the manager is told, so the next resume does not cancel the prompt a
            // second time.
            nativeDialogType = NativeDialogType::NONE;
            pm->OnUpdateVersionCancel();
        }
        return;
    }
    // Other kinds are passed on with the raw event name, and the field keeps its value until the
    // next dialog sets it.
    pm->OnNativeDialogAnswer(static_cast<int>(kind), eventName);
}

void TrelvoLibHandler_Trelvo::PromoCallback(std::string promocode) {
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OnPromoCode(promocode);
}

void TrelvoLibHandler_Trelvo::WebViewCallback(std::string action) {
    if (PluginManager* pm = PluginManager::Instance.live()) pm->OnWebViewAnswer(action);
}

// A package outside this list shows no message.
void TrelvoLibHandler_Trelvo::OnShareAppNotFound(std::string pkg) {
    if (pkg == "com.facebook.katana")
        ShowToast("Facebook App Not Installed");
    else if (pkg == "com.whatsapp")
        ShowToast("WhatsApp  Not Installed");
    else if (pkg == "com.twitter.android")
        ShowToast("Twitter App Not Installed");
    else if (pkg == "com.instagram.android")
        ShowToast("Instagram App Not Installed");
}

// The platform's answers find their method through the names registered here, so renaming a string
// breaks the link without a compile error.
ENGINE_REGISTER_TYPE(TrelvoLibHandler_Trelvo, engine::Behaviour) {
    type.field("Instance", &TrelvoLibHandler_Trelvo::Instance);
    type.field("productName", &TrelvoLibHandler_Trelvo::productName);
    type.field("packageName", &TrelvoLibHandler_Trelvo::packageName);
    type.field("nativeDialogType", &TrelvoLibHandler_Trelvo::nativeDialogType);
    type.field("exitPageLink", &TrelvoLibHandler_Trelvo::exitPageLink);
    type.method("ShowToast", &TrelvoLibHandler_Trelvo::ShowToast);
    type.method("ShowLoading", &TrelvoLibHandler_Trelvo::ShowLoading);
    type.method("DismissLoading", &TrelvoLibHandler_Trelvo::DismissLoading);
    type.method("ShowAlertDialog", &TrelvoLibHandler_Trelvo::ShowAlertDialog);
    type.method("ShowAlertPromoCode", &TrelvoLibHandler_Trelvo::ShowAlertPromoCode);
    type.method("IsGameAlreadyInstalled", &TrelvoLibHandler_Trelvo::IsGameAlreadyInstalled);
    type.method("LoadWebView", &TrelvoLibHandler_Trelvo::LoadWebView);
    type.method("ShowWebView", &TrelvoLibHandler_Trelvo::ShowWebView);
    type.method("HideWebView", &TrelvoLibHandler_Trelvo::HideWebView);
    type.method("CancelNotification", &TrelvoLibHandler_Trelvo::CancelNotification);
    type.method("GetArchitecture", &TrelvoLibHandler_Trelvo::GetArchitecture);
    type.method("OpenURL", &TrelvoLibHandler_Trelvo::OpenURL);
    type.method("AlertCallback", &TrelvoLibHandler_Trelvo::AlertCallback);
    type.method("PromoCallback", &TrelvoLibHandler_Trelvo::PromoCallback);
    type.method("WebViewCallback", &TrelvoLibHandler_Trelvo::WebViewCallback);
    type.method("OnShareAppNotFound", &TrelvoLibHandler_Trelvo::OnShareAppNotFound);
}
