/*
 * Builds three rows of controls on its own object and shows the stored settings in them. A
 * button's handler reads the stored value, writes the changed one and calls Refresh, which reads
 * all three settings again, so no copy of a setting is held here that could go stale. Awake has to
 * build the rows before Refresh has texts to fill; a text that is not there is skipped. Update
 * only watches for a change of language, since some values are words.
 */
#include "frontend/SettingsScreen.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderScale.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "frontend/LanguageHandler.h"
#include "frontend/UITextObserver.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace engine;

namespace {
constexpr Color kStep{0.16f, 0.42f, 0.78f, 1};
constexpr const char* kVoiceKey = "SpokenCues"; // read by the level's SpokenCues
// The picture setting's steps, low to high; 0 (automatic) is the top step.
constexpr int kPicture[] = {50, 60, 70, 80, 90, 100, 0};

// Finds the place of the stored setting in kPicture, so that the buttons can move by one step. An
// exact match wins, which is how 0 gives index 6; 75 matches nothing and gives index 2, the step
// 70. A value below 50 gives index 0.
int PictureIndex() {
    const int s = RenderScale::setting();
    for (size_t i = 0; i < std::size(kPicture); ++i)
        if (kPicture[i] == s) return static_cast<int>(i);
    // A percentage between the steps: the step at or below it.
    int best = 0;
    // The last entry stays out of this search: its 0 is below every percentage, so it would always
    // win and turn 75 into automatic. The steps must stay in rising order, as the last one that
    // fits is kept.
    for (size_t i = 0; i + 1 < std::size(kPicture); ++i)
        if (kPicture[i] <= s) best = static_cast<int>(i);
    return best;
}

// A row caption that follows the chosen language (row `key` of the text table). The observer
// takes its key while the caption is inactive: enabled without one it would write the empty
// text of no key at once, and nothing refreshes it until the language changes.
void Caption(GameObject* row, const char* caption, const char* key) {
    GameObject* go = UiBuild::Element(row, "Label", {0.5f, 0.5f}, {1, 0.5f}, {-40, 0}, {220, 60});
    go->SetActive(false);
    UiBuild::Label(go, caption, 34, TextAnchor::MiddleRight);
    go->AddComponent<UITextObserver>()->key = key;
    go->SetActive(true);
}

// Builds one "-" value "+" row and returns the value's text, which starts empty until Refresh
// writes it. Both callbacks are moved into their buttons.
Text* Row(GameObject* panel, const char* name, const char* caption, const char* key, float y,
          std::function<void()> down, std::function<void()> up) {
    GameObject* row = UiBuild::Element(panel, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {600, 64});
    Caption(row, caption, key);
    UiBuild::MakeButton(row, "Down", "-", {0, 0}, {60, 60}, kStep, std::move(down), 40);
    Text* value = UiBuild::Label(
        UiBuild::Element(row, "Value", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {130, 60}), "", 30,
        TextAnchor::MiddleCenter);
    UiBuild::MakeButton(row, "Up", "+", {200, 0}, {60, 60}, kStep, std::move(up), 40);
    return value;
}
} // namespace

void SettingsScreen::Awake() {
    volumeText = Ref<Text>(Row(
        gameObject(), "VolumeRow", "Volume", "SETTINGS_VOLUME", volumeY, [this] { VolumeDown(); },
        [this] { VolumeUp(); }));
    pictureText = Ref<Text>(Row(
        gameObject(), "PictureRow", "Picture", "SETTINGS_PICTURE", pictureY,
        [this] { PictureDown(); }, [this] { PictureUp(); }));
    GameObject* voice = UiBuild::Element(gameObject(), "VoiceRow", {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0, voiceY}, {600, 64});
    Caption(voice, "Voice", "SETTINGS_VOICE");
    // The button has no caption of its own because its label serves as the row's value, written by
    // Refresh.
    Button* toggle = UiBuild::MakeButton(
        voice, "Toggle", "", {100, 0}, {200, 60}, kStep, [this] { ToggleVoice(); }, 30);
    // This lookup depends on MakeButton naming its text child "Label".
    voiceText = Ref<Text>(
        toggle->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    // The key list covers the whole panel: it stays drawn over the rows added here.
    if (KeysPanel && KeysPanel->transform()->parent() == transform())
        KeysPanel->transform()->SetSiblingIndex(transform()->childCount() - 1);
}

// Reads the settings at every opening, so a change made elsewhere while the panel was closed
// shows.
void SettingsScreen::OnEnable() {
    Refresh();
}

void SettingsScreen::Update() {
    if (LanguageHandler::currentLanguageIndex() != shownLanguage_) Refresh();
}

void SettingsScreen::Refresh() {
    // Noted here, so that Update stays quiet until the index changes again.
    shownLanguage_ = LanguageHandler::currentLanguageIndex();
    // A word missing from the text table shows in English.
    auto word = [](const char* key, const char* english) {
        const std::string& w = LanguageHandler::GetCurrentLanguageText(key);
        return w.empty() ? std::string(english) : w;
    };
    if (Text* t = volumeText.live())
        t->text = std::to_string(AudioListener::LoadUserVolume()) + " %";
    if (Text* t = pictureText.live()) {
        // The stored number is shown as it is: 75 reads "75 %", although the buttons count it as
        // step 70.
        const int s = RenderScale::setting();
        t->text = s == 0 ? word("SETTINGS_AUTO", "Auto") : std::to_string(s) + " %";
    }
    if (Text* t = voiceText.live())
        t->text = Prefs::GetInt(kVoiceKey, 1) != 0 ? word("SETTINGS_ON_VALUE", "On")
                                                   : word("SETTINGS_OFF_VALUE", "Off");
}

// The division drops the units before one step is added, so 40 and 47 both go to 50. The upper
// limit is left to the listener.
void SettingsScreen::VolumeUp() {
    AudioListener::SetUserVolumePercent((AudioListener::LoadUserVolume() / 10 + 1) * 10);
    Refresh();
}

// Rounds up to a full ten before taking one step off: 47 becomes 50 and then 40, while 40 stays 40
// and becomes 30. The lower limit is left to the listener.
void SettingsScreen::VolumeDown() {
    AudioListener::SetUserVolumePercent((AudioListener::LoadUserVolume() + 9) / 10 * 10 - 10);
    Refresh();
}

// Stops at the last entry, automatic: 100 goes to 0, and a further press stores 0 again.
void SettingsScreen::PictureUp() {
    const int i = std::min(PictureIndex() + 1, static_cast<int>(std::size(kPicture)) - 1);
    RenderScale::SetSetting(kPicture[i]);
    Refresh();
}

// Automatic is index 6, so one step down from it is 100; at 50 the index stays 0.
void SettingsScreen::PictureDown() {
    RenderScale::SetSetting(kPicture[std::max(PictureIndex() - 1, 0)]);
    Refresh();
}

// An absent key counts as 1, here as in Refresh, so the first press stores 0. The two defaults
// must stay equal.
void SettingsScreen::ToggleVoice() {
    Prefs::SetInt(kVoiceKey, Prefs::GetInt(kVoiceKey, 1) != 0 ? 0 : 1);
    Refresh();
}

void SettingsScreen::OpenControls() {
    if (KeysPanel) KeysPanel->SetActive(true);
}

ENGINE_REGISTER_TYPE(SettingsScreen, engine::Behaviour) {
    type.field("KeysPanel", &SettingsScreen::KeysPanel)
        .field("volumeY", &SettingsScreen::volumeY)
        .field("pictureY", &SettingsScreen::pictureY)
        .field("voiceY", &SettingsScreen::voiceY)
        .method("VolumeUp", &SettingsScreen::VolumeUp)
        .method("VolumeDown", &SettingsScreen::VolumeDown)
        .method("PictureUp", &SettingsScreen::PictureUp)
        .method("PictureDown", &SettingsScreen::PictureDown)
        .method("ToggleVoice", &SettingsScreen::ToggleVoice)
        .method("OpenControls", &SettingsScreen::OpenControls)
        .method("Refresh", &SettingsScreen::Refresh);
}
