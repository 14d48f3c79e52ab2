// PluginManager's prompts and store links: the rate, share and promotion-code dialogs with
// their answers, the exit page's answers, native sharing, the more-games link, and the social
// sign-in entry.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "services/BaseData.h"
#include "services/BridgeManager_Trelvo.h"
#include "services/CommonData.h"
#include "services/ExitWebPage.h"
#include "services/FacebookHandler_Trelvo.h"
#include "services/GameDataHandler.h"
#include "services/PluginManager.h"
#include "services/PromoImageFile.h"
#include "services/ServerDataHandler.h"
#include "services/StoreLinks.h"
#include "services/TrelvoLibHandler_Trelvo.h"

#include <algorithm>
#include <cctype>

using namespace engine;

namespace {

TrelvoLibHandler_Trelvo* Bridge() {
    return TrelvoLibHandler_Trelvo::Instance.live();
}

// Null until the document has loaded. The pointer is borrowed from the handler, so callers fetch
// it anew on each call and do not keep it.
const BaseData* Base() {
    ServerDataHandler* d = ServerDataHandler::Instance.live();
    return d && d->BaseData ? d->BaseData.get() : nullptr;
}

const CommonData* Common() {
    ServerDataHandler* d = ServerDataHandler::Instance.live();
    return d && d->CommonData ? d->CommonData.get() : nullptr;
}

// The player's saved data, or null when there is none. Changes made through the pointer last
// beyond the run only after SaveData.
GameData* Data() {
    GameDataHandler* h = GameDataHandler::Instance.live();
    return h && h->GameData ? h->GameData.get() : nullptr;
}

void SaveData() {
    if (GameDataHandler* h = GameDataHandler::Instance.live()) h->Save();
}

// A plain search, so the list need not be sorted, and an empty list matches no level.
bool Listed(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char holds for bytes above 127 on platforms where it is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The share targets: the app's package and the text it gets.
struct ShareTarget {
    // Passed to the bridge both to address the share and to ask whether the app is installed.
    const char* package;
    std::string Share::*text;
};
// The row order is the target code, because NativeShare indexes the table with it; rows must not
// be reordered. The Instagram row uses the Facebook text.
const ShareTarget kTargets[] = {
    {"com.facebook.katana", &Share::FacebookShare},   // FACEBOOK
    {"com.twitter.android", &Share::TwitterShare},    // TWITTER
    {"com.whatsapp", &Share::WhatsAppShare},          // WHATSAPP
    {"com.instagram.android", &Share::FacebookShare}, // INSTAGRAM
};

} // namespace

// ---- rate ---------------------------------------------------------------------------------------

void PluginManager::ShowRatePopUp(int levelNumber) {
    const BaseData* base = Base();
    const GameData* data = Data();
    // All conditions must hold: with levelNumbers of 3 and 7, level 7 prompts an unrated player
    // and level 5 does not. Missing saved data also keeps the prompt away, since nobody could tell
    // whether the player has rated.
    if (!base || !base->RatePopUp->isEnabled ||
        !Listed(base->RatePopUp->levelNumbers, levelNumber) || !data || data->isRated)
        return;
    ShowRatePopUp();
}

// Skips the level list and the rated flag, so a direct call prompts even a player who has rated.
// It needs only a loaded base document and a live bridge.
void PluginManager::ShowRatePopUp() {
    if (!Base()) return;
    if (TrelvoLibHandler_Trelvo* b = Bridge())
        b->ShowAlertDialog("Please Rate this game", "Rate US", "Cancel",
                           NativeDialogType::RATEPOPUP);
}

// ---- share --------------------------------------------------------------------------------------

void PluginManager::ShowSharePopUp(int levelNumber) {
    const BaseData* base = Base();
    if (!base || !Listed(base->SharePopUp->levelNumbers, levelNumber)) return;
    ShowSharePopUp();
}

// The message comes from the base document, hence the early return without one. A "yes" comes back
// through OnNativeDialogAnswer, which shares with target 4.
void PluginManager::ShowSharePopUp() {
    const BaseData* base = Base();
    if (!base) return;
    if (TrelvoLibHandler_Trelvo* b = Bridge())
        b->ShowAlertDialog(base->SharePopUp->message, "Share", "Cancel",
                           NativeDialogType::SHAREPOPUP);
}

void PluginManager::NativeShare(int target) {
    TrelvoLibHandler_Trelvo* b = Bridge();
    if (!b) return;
    if (!isInternetAvailable) {
        b->ShowToast("Internet Not Available");
        return;
    }
    // Codes 0 to 3 pick a table row, and the member pointer in it selects the text: 2 gives
    // com.whatsapp and WhatsAppShare. Without a base document the text is empty. Codes outside 0
    // to 4 do nothing.
    if (target >= 0 && target <= 3) {
        const ShareTarget& t = kTargets[target];
        const BaseData* base = Base();
        const std::string text = base ? (*base->Share).*(t.text) : std::string();
        // The text is handed over as text: the native side never reads it as an address.
        b->NativeSharing(t.package, text);
        // For a named app the share counts as done only if the app is installed. The common share
        // below has no such condition.
        if (b->IsGameAlreadyInstalled(t.package)) BridgeManager_Trelvo::OnNativeShareDone();
        return;
    }
    if (target == 4) {
        b->NativeSharing("", StoreLinks::WebPage(storeWebAddress, b->packageName));
        BridgeManager_Trelvo::OnNativeShareDone();
    }
}

// ---- promotion code
// -------------------------------------------------------------------------------

void PluginManager::ShowPromoPage(std::string msg, std::string yesButtonName,
                                  std::string noButtonName) {
    // The defaults apply only when all three texts are empty. If just one is empty, it is passed
    // on as it is.
    if (msg.empty() && yesButtonName.empty() && noButtonName.empty()) {
        msg = "Enter PromoCode";
        yesButtonName = "Apply";
        noButtonName = "Cancel";
    }
    if (TrelvoLibHandler_Trelvo* b = Bridge())
        b->ShowAlertPromoCode(msg, yesButtonName, noButtonName, NativeDialogType::PROMOPAGE);
}

void PluginManager::OnPromoCode(const std::string& code) {
    TrelvoLibHandler_Trelvo* b = Bridge();
    auto toast = [b](const char* t) {
        if (b) b->ShowToast(t);
    };
    // The checks run in a fixed order: network, matching code, then earlier use. A wrong code is
    // therefore called invalid even after the right one has been used. Case is ignored, so a
    // configured "Gift10" accepts "GIFT10".
    if (!isInternetAvailable) {
        toast("Internet Not available");
        return;
    }
    const BaseData* base = Base();
    GameData* data = Data();
    // An empty configured code is no code: nothing typed can match it.
    if (!base || base->Promo->PromoCode.empty() || Lower(code) != Lower(base->Promo->PromoCode)) {
        toast("Invalid PromoCode");
        return;
    }
    if (data && data->isPromoCodeApplied) {
        toast("Promo Code is valid for one time..!");
        return;
    }
    // The gift is reported first and the used flag saved after it, so later entries of the same
    // code stop at the check above.
    OnPromoCodeSuccess(base->Promo->PromoCoins);
    if (data) {
        data->isPromoCodeApplied = true;
        SaveData();
    }
}

void PluginManager::OnPromoCodeSuccess(int gift) {
    Log::Info("Promo code gift: " + std::to_string(gift));
    if (TrelvoLibHandler_Trelvo* b = Bridge()) b->ShowToast("Promo Code Applied Successfully..!");
}

// ---- dialog answers
// -------------------------------------------------------------------------------

void PluginManager::OnNativeDialogAnswer(int kind, const std::string& answer) {
    // Any answer but "yes" counts as a refusal and changes nothing, so a declined rate prompt can
    // appear again at a later listed level.
    if (answer != "yes") return;
    switch (static_cast<NativeDialogType>(kind)) {
    case NativeDialogType::EXITPAGE:
        Application::Quit();
        break;
    case NativeDialogType::SHAREPOPUP:
        NativeShare(4);
        break;
    case NativeDialogType::RATEPOPUP:
        RateUS();
        // The flag is set once the store page has been requested, whether or not a rating follows.
        // Saving it keeps ShowRatePopUp with a level number quiet in later runs.
        if (GameData* data = Data()) {
            data->isRated = true;
            SaveData();
        }
        break;
    default:
        break;
    }
}

// ---- store links
// ----------------------------------------------------------------------------------

void PluginManager::MoreGames() {
    // The link is built from the common document, so nothing opens before that has loaded.
    const CommonData* common = Common();
    if (!common) return;
    OpenURL(StoreLinks::MoreGames(common->MoreGames));
}

void PluginManager::OpenURL(std::string url) {
    if (TrelvoLibHandler_Trelvo* b = Bridge())
        b->OpenURL(url);
    else
        Log::Info("Open URL " + url);
}

// ---- exit page
// ------------------------------------------------------------------------------------

void PluginManager::OnWebViewAnswer(const std::string& action) {
    // The fixed words are tested before the package id check. Another answer becomes a store page
    // only if it is a well-formed package id, and the rest is logged, cut to 80 characters so a
    // long answer cannot flood the log. Saved data is written before quitting, as nothing here
    // runs after that.
    if (action == "close") {
        SaveData();
        Application::Quit();
    } else if (action == "no") {
        if (ExitWebPage* page = ExitWebPage::Instance.live())
            page->HideWebView();
        else if (TrelvoLibHandler_Trelvo* b = Bridge())
            b->HideWebView();
    } else if (action == "rateit") {
        RateUS();
    } else if (PromoImageFile::IsWellFormedPackageId(action)) {
        OpenURL(StoreLinks::AppPage(action));
    } else {
        Log::Warning("Exit page answered \"" + action.substr(0, 80) +
                     "\", which is neither close, no, rateit nor a package id; ignored");
    }
}

// ---- social
// ----------------------------------------------------------------------------------------

void PluginManager::FacebookLogin(SignIn why) {
    if (FacebookHandler_Trelvo* f = FacebookHandler_Trelvo::Instance.live()) f->Login(why);
}

// A second registrar of PluginManager appends these to the hub's own fields and methods.
static const TypeRegistrar<PluginManager, Behaviour>
    registeredPrompts("PluginManager", [](TypeBuilder<PluginManager>& type) {
        // The casts choose the overloads that take a level number; without them the address of an
        // overloaded method would be ambiguous. The overloads without a level are not registered
        // here.
        type.field("storeWebAddress", &PluginManager::storeWebAddress)
            .method("ShowRatePopUp",
                    static_cast<void (PluginManager::*)(int)>(&PluginManager::ShowRatePopUp))
            .method("ShowSharePopUp",
                    static_cast<void (PluginManager::*)(int)>(&PluginManager::ShowSharePopUp))
            .method("NativeShare", &PluginManager::NativeShare)
            .method("ShowPromoPage", &PluginManager::ShowPromoPage)
            .method("OnPromoCodeSuccess", &PluginManager::OnPromoCodeSuccess)
            .method("MoreGames", &PluginManager::MoreGames)
            .method("OpenURL", &PluginManager::OpenURL)
            .method("FacebookLogin", &PluginManager::FacebookLogin);
    });
