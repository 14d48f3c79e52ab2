/*
 * Keeps the chosen language as a column index in Prefs and pushes the matching texts to observers.
 * The SetLanguageIndex overloads end in RefreshAll, which looks up each observer's key through
 * GetCurrentLanguageText and hands over the result. Start takes the stored index, or the device
 * language when none is stored, and a scene load triggers another refresh. The observer list and
 * the loading flag are static, so handler instances share them, and lookups give empty text until
 * a TextReader is live.
 */
#include "frontend/LanguageHandler.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/GameTexts.h"
#include "frontend/Observer.h"
#include "frontend/TextReader.h"

using namespace engine;

namespace {
// The stored number is a position in allLanguages, so reordering the table's columns changes which
// language a saved value selects.
constexpr std::string_view kLanguageIndexKey = "LanguageIndex";
// Texts that code builds (the key lists) take their words from the same table.
const bool kGameTexts = (GameTexts::SetLookup(&LanguageHandler::GetCurrentLanguageText), true);
} // namespace

std::vector<Observer*> LanguageHandler::observers;
bool LanguageHandler::isSceneLoading = true;
Ref<LanguageHandler> LanguageHandler::_instance;

// Searches for a handler only while the cached reference is empty, which covers calls made before
// Awake; the result can still be null.
LanguageHandler* LanguageHandler::Instance() {
    if (!_instance) _instance = FindObjectOfType<LanguageHandler>();
    return _instance.live();
}

int LanguageHandler::currentLanguageIndex() {
    return Prefs::GetInt(kLanguageIndexKey, 0);
}

// Only stores the index; observers keep their old text until a refresh.
void LanguageHandler::setCurrentLanguageIndex(int indx) {
    Prefs::SetInt(kLanguageIndexKey, indx);
}

void LanguageHandler::SetLanguageIndex() {
    if (Prefs::HasKey(kLanguageIndexKey)) {
        RefreshAll();
        return;
    }
    SetLanguageIndex(Device::language());
}

// The first column whose name matches wins. With no match or no live reader nothing is stored, so
// the current index stays and, if no key was ever saved, the next Start tries the device language
// again.
void LanguageHandler::SetLanguageIndex(const std::string& language) {
    const std::string wanted = Localization::Language::Normalise(language);
    if (Localization::TextReader* reader = Localization::TextReader::Instance.live()) {
        const auto& langs = reader->allLanguages;
        for (size_t i = 0; i < langs.size(); ++i) {
            if (langs[i].name == wanted) {
                setCurrentLanguageIndex(static_cast<int>(i));
                break;
            }
        }
    }
    RefreshAll();
}

void LanguageHandler::SetLanguageIndex(int indx) {
    setCurrentLanguageIndex(indx);
    RefreshAll();
}

const std::string& LanguageHandler::GetCurrentLanguageText(const std::string& key) {
    static const std::string kEmpty;
    Localization::TextReader* reader = Localization::TextReader::Instance.live();
    if (!reader) return kEmpty;
    const int i = currentLanguageIndex();
    // A stored index beyond the table (a table with fewer columns than before) reads as empty.
    if (i < 0 || i >= static_cast<int>(reader->allLanguages.size())) return kEmpty;
    return reader->allLanguages[static_cast<size_t>(i)].ValueOfKey(key);
}

void LanguageHandler::OnLanguageChanged() {
    RefreshAll();
}

void LanguageHandler::UpdateLanguageText() {
    RefreshAll();
}

void LanguageHandler::RefreshAll() {
    // By index: an observer's change may enable or disable others while the list is walked.
    for (size_t i = 0; i < observers.size(); ++i) {
        Observer* o = observers[i];
        o->OnLanguageChanged(GetCurrentLanguageText(o->key));
    }
}

void LanguageHandler::Awake() {
    _instance = this;
}

void LanguageHandler::OnEnable() {
    // The refresh runs before the flag drops, so observers still see isSceneLoading as true while
    // they take their texts.
    loadedListener_ = SceneManager::AddSceneLoadedListener([](Scene*) {
        RefreshAll();
        isSceneLoading = false;
    });
    unloadedListener_ =
        SceneManager::AddSceneUnloadedListener([](Scene*) { isSceneLoading = true; });
}

void LanguageHandler::Start() {
    SetLanguageIndex();
}

void LanguageHandler::OnDisable() {
    if (loadedListener_ >= 0) SceneManager::RemoveListener(loadedListener_);
    if (unloadedListener_ >= 0) SceneManager::RemoveListener(unloadedListener_);
    // -1 means no registration, so a repeated disable does not remove a listener twice.
    loadedListener_ = unloadedListener_ = -1;
}

void LanguageHandler::OnDestroy() {
    // Clears the reference only if it still points here, so destroying an older handler leaves a
    // newer one in place.
    if (_instance.get() == this) _instance.reset();
}

ENGINE_REGISTER_TYPE(LanguageHandler, engine::Behaviour) {
    type.field("isSceneLoading", &LanguageHandler::isSceneLoading)
        .field("_instance", &LanguageHandler::_instance)
        .property<int>(
            "currentLanguageIndex",
            [](LanguageHandler&) { return LanguageHandler::currentLanguageIndex(); },
            [](LanguageHandler&, const int& v) { LanguageHandler::setCurrentLanguageIndex(v); })
        .property<int>(
            "observerCount",
            [](LanguageHandler&) { return static_cast<int>(LanguageHandler::observers.size()); })
        .method("SetLanguageIndex", static_cast<void (LanguageHandler::*)(const std::string&)>(
                                        &LanguageHandler::SetLanguageIndex))
        .method("OnLanguageChanged", &LanguageHandler::OnLanguageChanged)
        .method("UpdateLanguageText", &LanguageHandler::UpdateLanguageText);
}
