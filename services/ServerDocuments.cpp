/*
 * Turns the two server documents into records and back again. A parse function first gets the text
 * through ParseObject, then starts from the record's Empty() and overwrites fields through Reader
 * objects, so whatever is absent or dropped keeps its starting value. The ToJson pair walks the
 * same records the other way, and the Sample pair fills records by hand. Field names are spelled
 * out separately in the parse calls, the ToJson calls and the reflection tables at the end, so a
 * new or renamed field has to be changed in all three.
 */
#include "services/ServerDocuments.h"

#include "engine/core/JsonReader.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

// make_shared<T>() value-initialises the record, which gives the starting values that absent keys
// leave in place. The shared_ptr is handed straight to the Ref, which then holds the record.
template <class T> engine::Ref<T> Make() {
    return engine::Ref<T>(std::make_shared<T>());
}

// The gate that both parse functions pass through. On false, `error` holds the reason and `out`
// may hold a partial or non-object value, so callers return null without looking at it.
bool ParseObject(std::string_view text, json& out, std::string& error) {
    // Checked before parsing, so an oversized text costs no parsing work. The limit is inclusive:
    // 1 << 20 is 1048576, so a text of exactly 1048576 bytes goes on and one of 1048577 is
    // refused.
    if (text.size() > ServerDocuments::kMaxTextBytes) {
        error = "the document is larger than " + std::to_string(ServerDocuments::kMaxTextBytes) +
                " bytes";
        return false;
    }
    if (!engine::JsonReader::Parse(text, "the document", out, error, ServerDocuments::kMaxDepth))
        return false;
    // Valid JSON such as [] or 12 gets this far. It has to be refused here because Reader looks
    // its keys up with find(), which needs an object.
    if (!out.is_object()) {
        error = "the document is not a JSON object";
        return false;
    }
    return true;
}

/// Reads declared keys of one record, dropping values of the wrong kind.
class Reader {
  public:
    // `obj` is borrowed, not copied: the json it points into must outlive this reader and every
    // reader made from it by Sub(). The parse functions ensure that by keeping `j` as a local
    // declared before the readers.
    Reader(const json* obj, std::string path, std::vector<std::string>* warnings)
        : obj_(obj), path_(std::move(path)), warnings_(warnings) {}

    // The pattern shared by the scalar readers: an absent key leaves `out` alone silently, a value
    // of the right kind replaces it, and a value of the wrong kind leaves it alone and is reported
    // through Drop. Nothing is converted, so the string "true" or the number 1 is dropped here.
    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Drop(key, *v, "true or false");
        }
    }
    void Int(const char* key, int& out) {
        // IntOf writes `out` only when it succeeds, so the field can be passed directly and still
        // keeps its starting value when the number is refused.
        if (const json* v = Find(key)) {
            if (!IntOf(*v, out)) Drop(key, *v, "a whole number");
        }
    }
    void Float(const char* key, float& out) {
        if (const json* v = Find(key)) {
            // Beyond a float's range the cast would give infinity (printed as null): refused.
            const double d = v->is_number() ? v->get<double>() : 0.0;
            // The size is compared while the value is still a double. For example 1e39 is finite
            // as a double but above the largest float (about 3.4e38), so it is dropped instead of
            // being cast.
            if (v->is_number() && std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                out = static_cast<float>(d);
            else
                Drop(key, *v, "a number within a float's range");
        }
    }
    void String(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Drop(key, *v, "a string");
        }
    }
    // Bad elements are dropped one at a time and the rest keep their order: ["a", 5, "b"] gives
    // "a", "b" and one warning that names the list and shows 5. Elements are appended, so `out`
    // has to be empty beforehand, as it is in a fresh record.
    void StringList(const char* key, std::vector<std::string>& out) {
        const json* v = List(key);
        if (!v) return;
        for (const json& e : *v) {
            if (e.is_string())
                out.push_back(e.get<std::string>());
            else
                Drop(key, e, "a string");
        }
    }
    void IntList(const char* key, std::vector<int>& out) {
        const json* v = List(key);
        if (!v) return;
        for (const json& e : *v) {
            int i;
            // `i` is left unset when IntOf fails, so it may be read only in the branch where the
            // call returned true.
            if (IntOf(e, i))
                out.push_back(i);
            else
                Drop(key, e, "a whole number");
        }
    }
    void AdsList(const char* key, std::vector<ADS>& out) {
        const json* v = List(key);
        if (!v) return;
        for (const json& e : *v) {
            int i;
            // IntOf has to come first, since it is what gives `i` a value. With [3, 9, 1] the list
            // becomes the codes 3, 1: 9 is a whole number but not an advert source, so it is
            // dropped and reported.
            if (IntOf(e, i) && IsAdSource(i))
                out.push_back(static_cast<ADS>(i));
            else
                Drop(key, e, "an advert source code 0 to 6");
        }
    }
    // `last` is the highest code allowed, inclusive, and must match the last member of E. The
    // range is checked before the cast so that no value without a member reaches the field: with
    // last = 2, a 3 is dropped and the field keeps its starting value.
    template <class E> void Enum(const char* key, E& out, int last) {
        if (const json* v = Find(key)) {
            int i;
            if (IntOf(*v, i) && i >= 0 && i <= last)
                out = static_cast<E>(i);
            else
                Drop(key, *v, "a code 0 to " + std::to_string(last));
        }
    }
    /// The nested record under `key`, or a reader of nothing (every field stays zero).
    Reader Sub(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_object()) {
            Drop(key, *v, "an object");
            // Continuing with null gives a reader whose lookups all find nothing. The caller can
            // then read the nested fields without a check, and a wrong record costs one warning
            // instead of one for each field.
            v = nullptr;
        }
        // The path grows by one key and a dot per level, so a bad PackageName is reported as
        // MenuAd.TrelvoAd.PackageName. The warning list is shared, which puts the drops of nested
        // records in the same list in reading order.
        return Reader(v, path_ + key + ".", warnings_);
    }

  private:
    // The single lookup behind every read. An explicit JSON null counts as absent, so it produces
    // no warning. The pointer returned points into the parsed document and stays valid because
    // nothing changes that document while it is read.
    const json* Find(const char* key) const {
        if (!obj_) return nullptr;
        auto it = obj_->find(key);
        if (it == obj_->end() || it->is_null()) return nullptr;
        return &*it;
    }
    // Separates an absent list (null, silent) from a value that is not a list (null, one warning).
    // A lone value is not wrapped: "MenuAds": 2 is dropped, while "MenuAds": [2] is read.
    const json* List(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_array()) {
            Drop(key, *v, "a list");
            return nullptr;
        }
        return v;
    }
    // Converts without rounding or clamping, and leaves `out` untouched when it returns false.
    static bool IntOf(const json& v, int& out) {
        if (v.is_number_integer()) {
            const auto i = v.get<long long>();
            // The value is held in a long long so that it can be compared before it is narrowed:
            // 2147483648, one above INT_MAX, is refused instead of wrapping round to a negative
            // int.
            if (i < INT_MIN || i > INT_MAX) return false;
            out = static_cast<int>(i);
            return true;
        }
        if (v.is_number_unsigned()) {
            const auto u = v.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(INT_MAX)) return false;
            out = static_cast<int>(u);
            return true;
        }
        // Whole numbers written with a fraction part (3.0) are whole numbers.
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // All these tests must pass before the cast, because converting a double that does not
            // fit an int is undefined behaviour. 3.5 fails since floor gives 3, while 1e3, which
            // JSON parses as a floating-point number, passes and becomes 1000.
            if (!std::isfinite(d) || d != std::floor(d) || d < INT_MIN || d > INT_MAX) return false;
            out = static_cast<int>(d);
            return true;
        }
        return false;
    }
    void Drop(const char* key, const json& v, const std::string& wanted) {
        // With no warning list the value is still dropped, and the work of printing it is skipped.
        if (!warnings_) return;
        std::string shown = v.dump();
        // Keeps a log line short when the dropped value is a whole object or a long list: the
        // first 40 bytes of its JSON are kept and "..." follows. A typical entry reads:
        // Promo.PromoCoins: "ten" dropped (expected a whole number).
        if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
        warnings_->push_back(path_ + key + ": " + shown + " dropped (expected " + wanted + ")");
    }

    // Null for a reader of nothing, which is how a missing nested record is represented.
    const json* obj_;
    // Empty at the top level, otherwise ends with a dot, so a key can be appended directly.
    std::string path_;
    // Borrowed from the caller of the parse function; null when the caller wants no warnings.
    std::vector<std::string>* warnings_;
};

json StrList(const std::vector<std::string>& l) {
    return json(l);
}
json AdsJson(const std::vector<ADS>& l) {
    // Starts as an explicit array so that an empty list prints as []. A default json is null and
    // would print as null if nothing were added.
    json a = json::array();
    for (ADS x : l)
        a.push_back(static_cast<int>(x));
    // The codes are written as integers, the form AdsList reads back.
    return a;
}

} // namespace

// Creates each nested record as well, because the parse, sample and ToJson functions follow these
// references without a null check. A nested record added to CommonData must be created here too.
engine::Ref<CommonData> CommonData::Empty() {
    auto d = Make<CommonData>();
    // The :: is needed because inside the class the plain name MenuAd finds the field, not the
    // type. This line must come before the next one, which stores into the new record.
    d->MenuAd = Make<::MenuAd>();
    d->MenuAd->TrelvoAd = Make<Trelvo>();
    d->ExitPage = Make<::ExitPage>();
    d->MiniMoreGames = Make<::MiniMoreGames>();
    return d;
}

// The same promise as CommonData::Empty(): no nested reference is null. Version needs no ::
// because its field is spelled `version`.
engine::Ref<BaseData> BaseData::Empty() {
    auto d = Make<BaseData>();
    d->Promo = Make<::Promo>();
    d->Share = Make<::Share>();
    d->RatePopUp = Make<::RatePopUp>();
    d->SharePopUp = Make<::SharePopUp>();
    d->AdsDelay = Make<::AdsDelay>();
    d->version = Make<Version>();
    return d;
}

namespace ServerDocuments {

// Null comes back only for a text that fails ParseObject. After that, bad values can only add
// warnings, so a document of {} gives a complete record with its starting values.
engine::Ref<CommonData> ParseCommonData(std::string_view text, std::string& error,
                                        std::vector<std::string>* warnings) {
    json j;
    if (!ParseObject(text, j, error)) return {};
    auto d = CommonData::Empty();
    // The root reader has an empty path, so its warnings start with the bare key. All readers
    // below point into `j`, which lives until the function returns.
    Reader r(&j, "", warnings);
    Reader menu = r.Sub("MenuAd");
    menu.StringList("excludeMenuAds", d->MenuAd->excludeMenuAds);
    // Taken from `menu`, not from `r`, because TrelvoAd is nested inside MenuAd. If MenuAd is
    // missing, `menu` reads nothing and this reader does too.
    Reader ad = menu.Sub("TrelvoAd");
    ad.String("Landscape_Link", d->MenuAd->TrelvoAd->Landscape_Link);
    ad.String("Portrait_Link", d->MenuAd->TrelvoAd->Portrait_Link);
    ad.String("PackageName", d->MenuAd->TrelvoAd->PackageName);
    Reader exit = r.Sub("ExitPage");
    exit.String("Landscape_Link", d->ExitPage->Landscape_Link);
    exit.String("Portrait_Link", d->ExitPage->Portrait_Link);
    r.String("MoreGames", d->MoreGames);
    Reader mini = r.Sub("MiniMoreGames");
    mini.Bool("isEnabled", d->MiniMoreGames->isEnabled);
    mini.String("folderLocation", d->MiniMoreGames->folderLocation);
    mini.StringList("miniGamesPkg", d->MiniMoreGames->miniGamesPkg);
    mini.Int("version", d->MiniMoreGames->version);
    return d;
}

// Works as ParseCommonData does. The key strings must match the ones written by ToJson(const
// BaseData&), or a document written there would lose fields when read back.
engine::Ref<BaseData> ParseBaseData(std::string_view text, std::string& error,
                                    std::vector<std::string>* warnings) {
    json j;
    if (!ParseObject(text, j, error)) return {};
    auto d = BaseData::Empty();
    Reader r(&j, "", warnings);
    // The 2 is the highest code accepted, so a further member in either showing type needs this
    // limit raised or its code will be dropped.
    r.Enum("InterstitialAdsShowingType", d->InterstitialAdsShowingType, 2);
    r.Enum("RewardedAdsShowingType", d->RewardedAdsShowingType, 2);
    r.Int("BackupRotationalInterstitialAdsCount", d->BackupRotationalInterstitialAdsCount);
    r.Int("BackupRotationalRewardedAdsCount", d->BackupRotationalRewardedAdsCount);
    r.AdsList("MenuAds", d->MenuAds);
    r.AdsList("VideoAds", d->VideoAds);
    r.AdsList("RewardVideoAds", d->RewardVideoAds);
    r.AdsList("InterstitialAds", d->InterstitialAds);
    Reader promo = r.Sub("Promo");
    promo.Bool("isEnabled", d->Promo->isEnabled);
    promo.Int("PromoCoins", d->Promo->PromoCoins);
    promo.String("PromoCode", d->Promo->PromoCode);
    Reader share = r.Sub("Share");
    share.String("FacebookShare", d->Share->FacebookShare);
    share.String("WhatsAppShare", d->Share->WhatsAppShare);
    share.String("TwitterShare", d->Share->TwitterShare);
    Reader rate = r.Sub("RatePopUp");
    rate.Bool("isEnabled", d->RatePopUp->isEnabled);
    // levelNumbers keeps the document's order and any repeated numbers; nothing here sorts or
    // limits them.
    rate.IntList("levelNumbers", d->RatePopUp->levelNumbers);
    rate.String("message", d->RatePopUp->message);
    rate.Int("Coins", d->RatePopUp->Coins);
    Reader sharePop = r.Sub("SharePopUp");
    sharePop.IntList("levelNumbers", d->SharePopUp->levelNumbers);
    sharePop.String("message", d->SharePopUp->message);
    sharePop.Int("Coins", d->SharePopUp->Coins);
    Reader delay = r.Sub("AdsDelay");
    delay.Float("AdToAdDelay", d->AdsDelay->AdToAdDelay);
    delay.Float("LevelCompletedDelay", d->AdsDelay->LevelCompletedDelay);
    delay.Float("LevelFailedDelay", d->AdsDelay->LevelFailedDelay);
    r.Bool("isBannerAdAvailable", d->isBannerAdAvailable);
    r.Bool("isMiniBannerAdAvailable", d->isMiniBannerAdAvailable);
    Reader ver = r.Sub("version");
    ver.String("armv7", d->version->armv7);
    ver.String("x86", d->version->x86);
    r.Bool("isalterAds", d->isalterAds);
    return d;
}

// Needs a record whose nested references are all set, as Empty() and the parse functions return
// it; they are followed unchecked.
std::string ToJson(const CommonData& d) {
    const auto& m = *d.MenuAd;
    json j = json::object();
    // nlohmann turns a brace list into an object when each of its elements is a pair that starts
    // with a string, and otherwise into an array. An entry added here without its key would
    // therefore turn the whole record into an array.
    j["MenuAd"] = {{"excludeMenuAds", StrList(m.excludeMenuAds)},
                   {"TrelvoAd",
                    {{"Landscape_Link", m.TrelvoAd->Landscape_Link},
                     {"Portrait_Link", m.TrelvoAd->Portrait_Link},
                     {"PackageName", m.TrelvoAd->PackageName}}}};
    j["ExitPage"] = {{"Landscape_Link", d.ExitPage->Landscape_Link},
                     {"Portrait_Link", d.ExitPage->Portrait_Link}};
    j["MoreGames"] = d.MoreGames;
    j["MiniMoreGames"] = {{"isEnabled", d.MiniMoreGames->isEnabled},
                          {"folderLocation", d.MiniMoreGames->folderLocation},
                          {"miniGamesPkg", StrList(d.MiniMoreGames->miniGamesPkg)},
                          {"version", d.MiniMoreGames->version}};
    // -1 prints on one line without indentation, and false leaves non-ASCII characters unescaped.
    // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8, where the
    // default handler would throw.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Has the same precondition as the CommonData overload: every nested reference must be set.
std::string ToJson(const BaseData& d) {
    json j = json::object();
    // Enumerations go out as their integer codes, since Reader::Enum refuses names.
    j["InterstitialAdsShowingType"] = static_cast<int>(d.InterstitialAdsShowingType);
    j["RewardedAdsShowingType"] = static_cast<int>(d.RewardedAdsShowingType);
    j["BackupRotationalInterstitialAdsCount"] = d.BackupRotationalInterstitialAdsCount;
    j["BackupRotationalRewardedAdsCount"] = d.BackupRotationalRewardedAdsCount;
    j["MenuAds"] = AdsJson(d.MenuAds);
    j["VideoAds"] = AdsJson(d.VideoAds);
    j["RewardVideoAds"] = AdsJson(d.RewardVideoAds);
    j["InterstitialAds"] = AdsJson(d.InterstitialAds);
    j["Promo"] = {{"isEnabled", d.Promo->isEnabled},
                  {"PromoCoins", d.Promo->PromoCoins},
                  {"PromoCode", d.Promo->PromoCode}};
    j["Share"] = {{"FacebookShare", d.Share->FacebookShare},
                  {"WhatsAppShare", d.Share->WhatsAppShare},
                  {"TwitterShare", d.Share->TwitterShare}};
    j["RatePopUp"] = {{"isEnabled", d.RatePopUp->isEnabled},
                      {"levelNumbers", d.RatePopUp->levelNumbers},
                      {"message", d.RatePopUp->message},
                      {"Coins", d.RatePopUp->Coins}};
    j["SharePopUp"] = {{"levelNumbers", d.SharePopUp->levelNumbers},
                       {"message", d.SharePopUp->message},
                       {"Coins", d.SharePopUp->Coins}};
    j["AdsDelay"] = {{"AdToAdDelay", d.AdsDelay->AdToAdDelay},
                     {"LevelCompletedDelay", d.AdsDelay->LevelCompletedDelay},
                     {"LevelFailedDelay", d.AdsDelay->LevelFailedDelay}};
    j["isBannerAdAvailable"] = d.isBannerAdAvailable;
    j["isMiniBannerAdAvailable"] = d.isMiniBannerAdAvailable;
    j["version"] = {{"armv7", d.version->armv7}, {"x86", d.version->x86}};
    j["isalterAds"] = d.isalterAds;
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Starts from Empty() so that the nested records exist before their fields are assigned.
engine::Ref<CommonData> SampleCommonData() {
    auto d = CommonData::Empty();
    d->MenuAd->excludeMenuAds = {"com.trelvo.bramblo.run", "com.trelvo.citybus.driver",
                                 "com.trelvo.cargo.truck"};
    d->MenuAd->TrelvoAd->Landscape_Link = "https://www.trelvo.example/ads/menu_ad.jpg";
    d->MenuAd->TrelvoAd->Portrait_Link = "https://www.trelvo.example/ads/menu_ad.jpg";
    d->MenuAd->TrelvoAd->PackageName = "com.trelvo.bramblo.run";
    d->ExitPage->Landscape_Link = "https://www.trelvo.example/exit/index.html";
    d->ExitPage->Portrait_Link = "https://www.trelvo.example/exit/index.html";
    d->MoreGames = "com.trelvo.bramblo.run";
    d->MiniMoreGames->isEnabled = false;
    d->MiniMoreGames->folderLocation = "https://www.trelvo.example/icons/";
    d->MiniMoreGames->miniGamesPkg = {"com.trelvo.bramblo.run", "com.trelvo.citybus.driver",
                                      "com.trelvo.cargo.truck"};
    d->MiniMoreGames->version = 0;
    return d;
}

// Fields not assigned here, such as the two showing types, the backup counts and the version
// strings, keep the values Empty() gave them.
engine::Ref<BaseData> SampleBaseData() {
    auto d = BaseData::Empty();
    d->MenuAds = {ADS::ADMOB, ADS::TRELVO};
    // Order is kept through ToJson: by the name table in AdsName these are codes 3, 1 and 2, so
    // the list prints as [3,1,2].
    d->VideoAds = {ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB};
    d->RewardVideoAds = {ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB};
    d->InterstitialAds = {ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB};
    d->Promo->isEnabled = true;
    d->Promo->PromoCoins = 100;
    d->Promo->PromoCode = "KOVIR507";
    d->Share->FacebookShare = "https://www.trelvo.example/";
    d->Share->WhatsAppShare = "https://www.trelvo.example/";
    d->Share->TwitterShare = "https://www.trelvo.example/";
    d->RatePopUp->isEnabled = false;
    d->RatePopUp->levelNumbers = {3, 7, 10};
    // The &#10; is five ordinary characters in the string. Neither C++ nor JSON decodes it, so it
    // passes through ToJson and the parser unchanged.
    d->RatePopUp->message = "Love Bramblo - Running Game &#10;  Please Rate us!";
    d->RatePopUp->Coins = 100;
    d->SharePopUp->levelNumbers = {5, 8, 9};
    d->SharePopUp->message = "Love Bramblo - Running Game &#10;  Please Share!";
    d->SharePopUp->Coins = 100;
    d->AdsDelay->AdToAdDelay = 30;
    d->AdsDelay->LevelCompletedDelay = 1;
    d->AdsDelay->LevelFailedDelay = 1;
    return d;
}

} // namespace ServerDocuments

// The code is the index into the table, so the names must stay in the order of the ADS values. A
// code outside 0 to 9 gives "", never null, so the result can be compared or printed directly.
const char* AdsName(ADS a) {
    static const char* kNames[] = {"TRELVO",   "ENGINEADS", "ADMOB", "VUNGLE",  "IRONSOURCE",
                                   "FACEBOOK", "APPLOVIN",  "NONE",  "LOADING", "NEWREQUEST"};
    const int i = static_cast<int>(a);
    return i >= 0 && i < 10 ? kNames[i] : "";
}

// Compares the exact spelling, letter case included, and leaves `out` untouched when nothing
// matches. It also accepts NONE, LOADING and NEWREQUEST, so a caller that needs a real source must
// check IsAdSource as well. The 10 must follow the size of the table in AdsName.
bool AdsFromName(const char* name, ADS& out) {
    for (int i = 0; i < 10; ++i)
        if (std::string_view(name) == AdsName(static_cast<ADS>(i))) {
            out = static_cast<ADS>(i);
            return true;
        }
    return false;
}

// ---- reflection: scripts and content read the documents by field name -------------------------

ENGINE_REGISTER_TYPE(Trelvo, void) {
    // The string is the name that scripts and content use, and the compiler checks only the member
    // pointer beside it. Renaming the C++ member therefore leaves the visible name as it was until
    // this string is edited.
    type.field("Landscape_Link", &Trelvo::Landscape_Link);
    type.field("Portrait_Link", &Trelvo::Portrait_Link);
    type.field("PackageName", &Trelvo::PackageName);
}
ENGINE_REGISTER_TYPE(MenuAd, void) {
    type.field("excludeMenuAds", &MenuAd::excludeMenuAds);
    // Registers the reference itself; the fields of the nested record come from that type's own
    // registration.
    type.field("TrelvoAd", &MenuAd::TrelvoAd);
}
ENGINE_REGISTER_TYPE(ExitPage, void) {
    type.field("Landscape_Link", &ExitPage::Landscape_Link);
    type.field("Portrait_Link", &ExitPage::Portrait_Link);
}
ENGINE_REGISTER_TYPE(MiniMoreGames, void) {
    type.field("isEnabled", &MiniMoreGames::isEnabled);
    type.field("folderLocation", &MiniMoreGames::folderLocation);
    type.field("miniGamesPkg", &MiniMoreGames::miniGamesPkg);
    type.field("version", &MiniMoreGames::version);
}
ENGINE_REGISTER_TYPE(CommonData, void) {
    type.field("MenuAd", &CommonData::MenuAd);
    type.field("ExitPage", &CommonData::ExitPage);
    type.field("MoreGames", &CommonData::MoreGames);
    type.field("MiniMoreGames", &CommonData::MiniMoreGames);
}
ENGINE_REGISTER_TYPE(Promo, void) {
    type.field("isEnabled", &Promo::isEnabled);
    type.field("PromoCoins", &Promo::PromoCoins);
    type.field("PromoCode", &Promo::PromoCode);
}
ENGINE_REGISTER_TYPE(Share, void) {
    type.field("FacebookShare", &Share::FacebookShare);
    type.field("WhatsAppShare", &Share::WhatsAppShare);
    type.field("TwitterShare", &Share::TwitterShare);
}
ENGINE_REGISTER_TYPE(RatePopUp, void) {
    type.field("isEnabled", &RatePopUp::isEnabled);
    type.field("levelNumbers", &RatePopUp::levelNumbers);
    type.field("message", &RatePopUp::message);
    type.field("Coins", &RatePopUp::Coins);
}
ENGINE_REGISTER_TYPE(SharePopUp, void) {
    type.field("levelNumbers", &SharePopUp::levelNumbers);
    type.field("message", &SharePopUp::message);
    type.field("Coins", &SharePopUp::Coins);
}
ENGINE_REGISTER_TYPE(AdsDelay, void) {
    type.field("AdToAdDelay", &AdsDelay::AdToAdDelay);
    type.field("LevelCompletedDelay", &AdsDelay::LevelCompletedDelay);
    type.field("LevelFailedDelay", &AdsDelay::LevelFailedDelay);
}
ENGINE_REGISTER_TYPE(Version, void) {
    type.field("armv7", &Version::armv7);
    type.field("x86", &Version::x86);
}
// Registers the same field names as ParseBaseData reads, so a script and the JSON text use one
// spelling for each field, including the lower-case `version` and `isalterAds`.
ENGINE_REGISTER_TYPE(BaseData, void) {
    type.field("InterstitialAdsShowingType", &BaseData::InterstitialAdsShowingType);
    type.field("RewardedAdsShowingType", &BaseData::RewardedAdsShowingType);
    type.field("BackupRotationalInterstitialAdsCount",
               &BaseData::BackupRotationalInterstitialAdsCount);
    type.field("BackupRotationalRewardedAdsCount", &BaseData::BackupRotationalRewardedAdsCount);
    type.field("MenuAds", &BaseData::MenuAds);
    type.field("VideoAds", &BaseData::VideoAds);
    type.field("RewardVideoAds", &BaseData::RewardVideoAds);
    type.field("InterstitialAds", &BaseData::InterstitialAds);
    type.field("Promo", &BaseData::Promo);
    type.field("Share", &BaseData::Share);
    type.field("RatePopUp", &BaseData::RatePopUp);
    type.field("SharePopUp", &BaseData::SharePopUp);
    type.field("AdsDelay", &BaseData::AdsDelay);
    type.field("isBannerAdAvailable", &BaseData::isBannerAdAvailable);
    type.field("isMiniBannerAdAvailable", &BaseData::isMiniBannerAdAvailable);
    type.field("version", &BaseData::version);
    type.field("isalterAds", &BaseData::isalterAds);
}
