#pragma once
// The language service: the current language (stored setting "LanguageIndex"), the registry
// of enabled observers and their refresh on a language change and at the end of every scene
// load. The first choice comes from the device language when nothing is stored.
#include "engine/core/Component.h"

#include <string>
#include <vector>

class Observer;

/// The language service (see the file comment). Not persistent: each scene that shows
/// localized texts carries one.
class LanguageHandler : public engine::Behaviour {
  public:
    /// The enabled observers, in registration order (not owned; each removes itself when
    /// disabled).
    static std::vector<Observer*> observers;
    /// True from program start and from a scene unload until the next scene has loaded.
    static bool isSceneLoading;
    static engine::Ref<LanguageHandler> _instance;

    /// The service; when none is set, the first one in the open scenes (remembered). May be
    /// null when no scene has one.
    static LanguageHandler* Instance();

    /// The current language number, read from and written straight to the stored settings.
    static int currentLanguageIndex();
    static void setCurrentLanguageIndex(int indx);

    /// First choice: the stored language, or else the device language when a column matches.
    void SetLanguageIndex();
    /// Selects the language whose name equals `language` in upper case (unchanged when none
    /// does), then refreshes every observer.
    void SetLanguageIndex(const std::string& language);
    /// Stores `indx` as the current language and refreshes every observer.
    void SetLanguageIndex(int indx);
    /// The key's text in the current language, or the empty string (also without a table).
    static const std::string& GetCurrentLanguageText(const std::string& key);
    void OnLanguageChanged();
    void UpdateLanguageText();
    /// Calls every registered observer with its key's text.
    static void RefreshAll();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    int loadedListener_ = -1;
    int unloadedListener_ = -1;
};
