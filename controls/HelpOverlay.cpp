#include "controls/HelpOverlay.h"

#include "controls/KeyboardShortcuts.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GameTexts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"

#include <string>

using namespace engine;

namespace {

constexpr const char* kHint = "F1: keys";
constexpr const char* kMouse = "Mouse: click the buttons, drag the sliders and the cab levers, "
                               "drag the view to look around.";
constexpr const char* kSeat =
    "Driver's seat: no sliders or brake button; W / S hold the cab's lever, Space pulls its red "
    "handle, Q / E throw its turn lever. D works only at a stop; the turn slider shows only "
    "before a junction.";
constexpr float kLineSpacing = 1.35f;

// The panel's words in the player's language (the English ones without a text table).
std::string Footer() {
    return GameTexts::Get("KEYS_MOUSE", kMouse) + "\n" + GameTexts::Get("KEYS_SEAT", kSeat);
}

// One column of the key list: `part` of every row, a row a line.
template <class Part> std::string Column(Part part) {
    std::string s;
    for (const auto& b : KeyboardShortcuts::Bindings()) {
        s += part(b);
        s += '\n';
    }
    return s;
}
std::string KeysColumn() {
    return Column([](const KeyboardShortcuts::Binding& b) { return b.keys; });
}
std::string ActionsColumn() {
    return Column([](const KeyboardShortcuts::Binding& b) { return b.action; });
}

Text* TextOf(GameObject* panel, const char* child) {
    Transform* t = panel->transform()->Find(child);
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

GameObject* Element(GameObject* parent, const char* name, Vector2 anchor, Vector2 pivot,
                    Vector2 pos, Vector2 size) {
    return UiBuild::Element(parent, name, anchor, pivot, pos, size);
}

Text* Label(GameObject* go, std::string text, int size, TextAnchor align) {
    Text* t = UiBuild::Label(go, std::move(text), size, align);
    t->lineSpacing = kLineSpacing;
    return t;
}

} // namespace

Canvas* HelpOverlay::FindOrMakeCanvas() {
    if (Canvas* c = canvas.live()) return c;
    Canvas* c = gameObject()->GetComponentInChildren<Canvas>(true);
    if (!c) {
        GameObject* go = GameObject::Create("HelpCanvas", gameObject()->scene());
        go->transform()->SetParent(transform(), false);
        go->AddComponent<RectTransform>();
        c = go->AddComponent<Canvas>();
        c->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        c->referenceResolution = {1280, 800};
        c->matchWidthOrHeight = 0.5f;
        c->sortingOrder = 10;
    }
    canvas = Ref<Canvas>(c);
    return c;
}

void HelpOverlay::Awake() {
    GameObject* root = FindOrMakeCanvas()->gameObject();
    const size_t rows = KeyboardShortcuts::Bindings().size();
    const float rowHeight = fontSize * kLineSpacing;
    const float listHeight = rowHeight * static_cast<float>(rows);
    // Wide enough for the longest action of every language on one line (rows must stay level
    // with their keys), and for the footer in at most five lines.
    const float width = 840, top = 76, footer = 176;
    const float height = top + listHeight + footer;

    GameObject* p = Element(root, "HelpPanel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, height});
    auto* bg = p->AddComponent<Image>();
    bg->color = {0, 0, 0, 0.94f}; // the HUD texts behind must not read through
    bg->raycastTarget = false;
    Label(Element(p, "Title", {0.5f, 1}, {0.5f, 1}, {0, -18}, {width - 40, 44}),
          GameTexts::Get("KEYS_TITLE", "Keys"), 34, TextAnchor::UpperCenter)
        ->fontStyle = FontStyle::Bold;
    Text* keys = Label(Element(p, "Keys", {0.5f, 1}, {1, 1}, {-110, -top}, {220, listHeight + 10}),
                       KeysColumn(), fontSize, TextAnchor::UpperRight);
    keys->color = {1, 0.85f, 0.3f, 1};
    keys->horizontalOverflow = HorizontalWrapMode::Overflow;
    Label(Element(p, "Actions", {0.5f, 1}, {0, 1}, {-80, -top}, {480, listHeight + 10}),
          ActionsColumn(), fontSize, TextAnchor::UpperLeft)
        ->horizontalOverflow = HorizontalWrapMode::Overflow;
    Label(Element(p, "Mouse", {0.5f, 0}, {0.5f, 0}, {0, 18}, {width - 60, footer - 24}), Footer(),
          fontSize - 4, TextAnchor::LowerCenter)
        ->color = {0.85f, 0.85f, 0.85f, 1};
    panel = Ref<GameObject>(p);
    p->SetActive(shown);

    // Top left under the XP box: the bottom-left corner belongs to the free-gift countdown.
    // A dark plate under it (drawn first) keeps the white text readable over bright sky,
    // snow and the cab's pillars.
    // The plate fits the hint's words in the player's language (8 units either side).
    const std::string hintText = GameTexts::Get("KEYS_HINT", kHint);
    const Font* font = Font::Default();
    const float hintWidth = font ? font->Measure(hintText, 22).x : 90.0f;
    GameObject* back =
        Element(root, "KeysHintBack", {0, 1}, {0, 1}, {14, -85}, {hintWidth + 16, 34});
    auto* plate = back->AddComponent<Image>();
    plate->color = {0, 0, 0, 0.5f};
    plate->raycastTarget = false;
    GameObject* h = Element(root, "KeysHint", {0, 1}, {0, 1}, {22, -88}, {hintWidth + 60, 32});
    Label(h, hintText, 22, TextAnchor::UpperLeft)->color = {1, 1, 1, 0.95f};
    hint = Ref<GameObject>(h);
}

void HelpOverlay::Show() {
    shown = true;
    if (!panel) return;
    // The keys may have been changed, or a gamepad plugged in, since the list was built.
    if (Text* keys = TextOf(panel.live(), "Keys")) keys->text = KeysColumn();
    panel->SetActive(true);
}

void HelpOverlay::Hide() {
    shown = false;
    if (panel) panel->SetActive(false);
}

void HelpOverlay::Toggle() {
    if (shown)
        Hide();
    else
        Show();
}

ENGINE_REGISTER_TYPE(HelpOverlay, engine::Behaviour) {
    type.field("canvas", &HelpOverlay::canvas)
        .field("fontSize", &HelpOverlay::fontSize)
        .field("panel", &HelpOverlay::panel)
        .field("hint", &HelpOverlay::hint)
        .field("shown", &HelpOverlay::shown)
        .method("Show", &HelpOverlay::Show)
        .method("Hide", &HelpOverlay::Hide)
        .method("Toggle", &HelpOverlay::Toggle);
}
