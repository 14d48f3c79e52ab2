/*
 * Builds a table of actions and keys in code and lets the player rebind one action at a time.
 * Awake creates the labels and buttons, and each enabling reloads the bindings and rewrites the
 * texts. The state shared by the methods is the index of the listening row: Listen sets it, Update
 * polls for a key while it is set, and Assign passes that key to InputBindings and clears it on
 * success. Refresh draws the rows from that index and the current bindings, so it has to run after
 * either changes.
 */
#include "controls/KeyBindingsPanel.h"

#include "engine/core/Input.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/GameTexts.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr Color kGold{1, 0.85f, 0.3f, 1};
constexpr Color kKey{0.16f, 0.42f, 0.78f, 1};
constexpr Color kGrey{0.35f, 0.38f, 0.45f, 1};
constexpr float kRow = 38; // twelve rows above the status line

// Row captions and key texts stay on one line, level with their row: a text too wide for its
// place (a long action in some languages, "press a key..." in others) takes a smaller size.
constexpr float kCaptionWidth = 284, kKeyWidth = 184; // their boxes: 300 and 200
void Fit(Text* t, std::string text, int size, float width) {
    t->text = std::move(text);
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Starts from the full size on every call, so a row shrunk for a long text grows back when a
    // shorter one follows; without a font to measure with, the full size stays.
    t->fontSize = size;
    const Font* font = Font::Default();
    if (!font) return;
    const float w = font->Measure(t->text, static_cast<float>(size)).x;
    // Scales by the overshoot and rounds down: size 24 measuring 230 in a width of 184 gives 19.2,
    // so 19. The floor of 12 wins over fitting, so a very long text can still run past its box.
    if (w > width) t->fontSize = std::max(12, static_cast<int>(size * width / w));
}

std::string ClickText() {
    return GameTexts::Get("KEYS_CLICK", "Click a key to change it.");
}

// The Text of `path` below the panel, if there is one.
Text* TextAt(GameObject* panel, const std::string& path) {
    Transform* t = panel->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}
} // namespace

void KeyBindingsPanel::Awake() {
    GameObject* p = gameObject();
    UiBuild::Label(UiBuild::Element(p, "Title", {0.5f, 1}, {0.5f, 1}, {0, -20}, {600, 50}),
                   "CONTROLS", 40, TextAnchor::UpperCenter)
        ->fontStyle = FontStyle::Bold;
    // Centres the block of rows, shifted up by 2: with twelve rows the first sits at 230 and the
    // last at -188.
    const float top = 0.5f * kRow * InputBindings::kCount + 2;
    for (int i = 0; i < InputBindings::kCount; ++i) {
        const auto a = static_cast<DriveAction>(i);
        const float y = top - kRow * static_cast<float>(i);
        // The element is named after the action, not its caption, because Words finds it again by
        // that name in whatever language is shown.
        UiBuild::Label(UiBuild::Element(p, InputBindings::Name(a), {0.5f, 0.5f}, {1, 0.5f},
                                        {-10, y}, {300, kRow - 6}),
                       InputBindings::Label(a), fontSize, TextAnchor::MiddleRight);
        // The caption starts empty and is filled by Refresh. The row number is captured by value,
        // since the loop variable is gone by the time of a click.
        Button* b = UiBuild::MakeButton(
            p, (std::string(InputBindings::Name(a)) + "Key").c_str(), "", {110, y}, {200, kRow - 8},
            kKey, [this, i] { Listen(i); }, fontSize);
        // Relies on MakeButton keeping its text in a child named "Label", as the paths in Words
        // do.
        keyTexts[i] = Ref<Text>(
            b->gameObject()->transform()->Find("Label")->gameObject()->GetComponent<Text>());
    }
    status = Ref<Text>(
        UiBuild::Label(UiBuild::Element(p, "Status", {0.5f, 0}, {0.5f, 0}, {0, 96}, {620, 40}), "",
                       fontSize - 2, TextAnchor::MiddleCenter, kGold));
    UiBuild::MakeButton(p, "DefaultsButton", "DEFAULTS", {-130, -0.5f * 680 + 50}, {220, 64}, kGrey,
                        [this] { ResetDefaults(); });
    UiBuild::MakeButton(p, "BackButton", "BACK", {130, -0.5f * 680 + 50}, {220, 64}, kGrey,
                        [this] { Close(); });
}

void KeyBindingsPanel::OnEnable() {
    listening = -1;
    // Reloaded before Refresh, which reads the key texts from InputBindings.
    InputBindings::Reload();
    Words();
    Refresh();
    if (Text* s = status.live()) s->text = ClickText();
}

void KeyBindingsPanel::Words() {
    // The language may have changed in the settings since the panel last opened.
    GameObject* p = gameObject();
    if (Text* t = TextAt(p, "Title")) t->text = GameTexts::Get("SETTINGS_CONTROLS", "CONTROLS");
    for (int i = 0; i < InputBindings::kCount; ++i)
        if (Text* t = TextAt(p, InputBindings::Name(static_cast<DriveAction>(i))))
            Fit(t, InputBindings::LocalLabel(static_cast<DriveAction>(i)), fontSize, kCaptionWidth);
    if (Text* t = TextAt(p, "DefaultsButton/Label"))
        t->text = GameTexts::Get("KEYS_DEFAULTS", "DEFAULTS");
    if (Text* t = TextAt(p, "BackButton/Label")) t->text = GameTexts::Get("BACK", "BACK");
}

void KeyBindingsPanel::Refresh() {
    // Read once per call, so a pad plugged in while the panel is open shows up at the next
    // Refresh.
    const bool pad = Input::padConnected();
    for (int i = 0; i < InputBindings::kCount; ++i) {
        Text* t = keyTexts[i].live();
        if (!t) continue;
        const auto a = static_cast<DriveAction>(i);
        if (i == listening)
            Fit(t, GameTexts::Get("KEYS_PRESS", "press a key..."), fontSize, kKeyWidth);
        else
            Fit(t,
                pad ? InputBindings::KeysText(a) + "  (" + InputBindings::PadText(a) + ")"
                    : InputBindings::KeysText(a),
                fontSize, kKeyWidth);
    }
}

void KeyBindingsPanel::Listen(int a) {
    if (a < 0 || a >= InputBindings::kCount) return;
    // A second click on the same row cancels, while a click on another row moves the listening
    // there: with 3 listening, 3 gives -1 and 5 gives 5.
    listening = listening == a ? -1 : a;
    Refresh();
    if (Text* s = status.live())
        s->text = listening < 0
                      ? ClickText()
                      : GameTexts::Format("KEYS_PRESS_FOR",
                                          "Press the key for \"{}\" (click again to keep it).",
                                          {InputBindings::LocalLabel(static_cast<DriveAction>(a))});
}

bool KeyBindingsPanel::Assign(KeyCode key) {
    if (listening < 0) return false;
    const auto a = static_cast<DriveAction>(listening);
    std::string error;
    const bool ok = InputBindings::Rebind(a, key, error);
    if (Text* s = status.live())
        s->text = ok ? InputBindings::LocalLabel(a) + ": " + Input::KeyName(key) : error;
    // A refused key leaves the row listening, so the player can try another at once; the status
    // line keeps the reason. Cleared before Refresh so the row shows its new key instead of the
    // prompt.
    if (ok) listening = -1;
    Refresh();
    return ok;
}

void KeyBindingsPanel::Update() {
    if (listening < 0) return;
    // Escape stays the menu's back key; every other key of the keyboard may be chosen.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (key == KeyCode::Escape || !Input::GetKeyDown(key)) continue;
        Assign(key);
        // One key per frame: if two go down together, the lower code is taken, and a refusal does
        // not move on to the other.
        return;
    }
}

void KeyBindingsPanel::ResetDefaults() {
    InputBindings::ResetDefaults();
    // Ends any listening first, otherwise Refresh would leave the prompt in that row in place of
    // its default key.
    listening = -1;
    Refresh();
    if (Text* s = status.live())
        s->text = GameTexts::Get("KEYS_DEFAULTS_DONE", "Every key is back to its default.");
}

void KeyBindingsPanel::Close() {
    listening = -1;
    gameObject()->SetActive(false);
}

ENGINE_REGISTER_TYPE(KeyBindingsPanel, engine::Behaviour) {
    type.field("fontSize", &KeyBindingsPanel::fontSize)
        .field("listening", &KeyBindingsPanel::listening)
        .field("status", &KeyBindingsPanel::status)
        .method("Listen", &KeyBindingsPanel::Listen)
        .method("ResetDefaults", &KeyBindingsPanel::ResetDefaults)
        .method("Close", &KeyBindingsPanel::Close)
        .method("Refresh", &KeyBindingsPanel::Refresh);
}
