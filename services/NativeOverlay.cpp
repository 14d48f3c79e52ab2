/*
 * Draws the toast, loading, web page and dialog panels from plain fields that the static entry
 * points fill in on the live instance. Update edits the typed text, OnGUI draws whatever the
 * fields say, and a button press goes to Answer, which closes the dialog and sends the reply to
 * the "PluginManager" object. There is one set of dialog fields, so a new ShowDialog replaces a
 * dialog that is still open.
 */
#include "services/NativeOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/GUI.h"

using namespace engine;

Ref<NativeOverlay> NativeOverlay::Instance;

namespace {

// Null when no overlay is alive; the entry points that use it then do nothing.
NativeOverlay* Target() {
    return NativeOverlay::Instance.live();
}
constexpr float kToastSeconds = 2.0f;
constexpr size_t kMaxInput = 32;
} // namespace

void NativeOverlay::Awake() {
    Instance = this;
}

// Letter key codes are used directly as characters, so they must equal lower-case ASCII; Shift
// subtracts 32, which turns 'a' (97) into 'A' (65). Keys are scanned from A to Z and then 0 to 9,
// so two pressed in the same frame are added in that order.
void NativeOverlay::Update() {
    if (!dialogShown || !dialogHasTextField) return;
    // The text field takes letters, digits and Backspace while the dialog is open.
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k)) && dialogInput.size() < kMaxInput)
            dialogInput += static_cast<char>(
                Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? k - 32
                                                                                        : k);
    // The digit is the distance from Alpha0: Alpha7 gives '0' + 7, which is '7'.
    for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k)) && dialogInput.size() < kMaxInput)
            dialogInput += static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0)));
    if (Input::GetKeyDown(KeyCode::Backspace) && !dialogInput.empty()) dialogInput.pop_back();
    // `shownInput_` must be `dialogInput` plus one cursor character, so "AB" is shown as "AB_"
    // with size 3. Comparing the text as well as the size also catches a change of equal length,
    // such as a script writing the field.
    if (shownInput_.size() != dialogInput.size() + 1 ||
        shownInput_.compare(0, dialogInput.size(), dialogInput) != 0)
        RefreshInput();
}

// The blocks run from back to front: what is drawn later covers what came before, so the dialog
// ends up on top.
void NativeOverlay::OnGUI() {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    GUIStyle centred;
    centred.alignment = TextAnchor::MiddleCenter;
    centred.wordWrap = true;
    // The font follows the screen height: 720 pixels give 720 / 32 = 22.5, cut to 22.
    centred.fontSize = static_cast<int>(h / 32);

    // An expired toast is merely not drawn; its text stays in the field, where scripts can still
    // read it.
    if (!toastText.empty() && Time::realtimeSinceStartup() < toastUntil) {
        const Rect r{w * 0.2f, h * 0.82f, w * 0.6f, h * 0.08f};
        GUI::Box(r);
        GUI::Box(r);
        GUI::Label(r, toastText, centred);
    }
    if (loadingShown) {
        const Rect r{w * 0.3f, h * 0.4f, w * 0.4f, h * 0.2f};
        GUI::Box(r);
        GUI::Label(r, loadingText, centred);
    }
    if (webPageShown) {
        const Rect r{w * 0.1f, h * 0.1f, w * 0.8f, h * 0.8f};
        GUI::Box(r);
        GUI::Label(r, webPageLink, centred);
    }
    if (dialogShown) {
        const Rect panel{w * 0.2f, h * 0.25f, w * 0.6f, h * 0.5f};
        // A box is see-through; three make the dialog stand out from the screen below it.
        for (int i = 0; i < 3; ++i)
            GUI::Box(panel);
        GUI::Label({panel.x, panel.y, panel.width, panel.height * 0.2f}, dialogTitle, centred);
        GUI::Label({panel.x, panel.y + panel.height * 0.2f, panel.width, panel.height * 0.4f},
                   shownMessage_, centred);
        if (dialogHasTextField) {
            const Rect field{panel.x + panel.width * 0.1f, panel.y + panel.height * 0.6f,
                             panel.width * 0.8f, panel.height * 0.12f};
            GUI::Box(field);
            GUI::Label(field, shownInput_, centred);
        }
        // Fractions of the panel height keep the rows apart: title 0 to 0.2, message to 0.6, text
        // field to 0.72, buttons 0.78 to 0.94. For a panel 400 high at y = 200, the buttons start
        // at 512 and are 64 high.
        const float by = panel.y + panel.height * 0.78f, bh = panel.height * 0.16f;
        if (GUI::Button({panel.x + panel.width * 0.08f, by, panel.width * 0.38f, bh}, yesLabel))
            Answer("yes");
        else if (GUI::Button({panel.x + panel.width * 0.54f, by, panel.width * 0.38f, bh}, noLabel))
            Answer("no");
    }
}

void NativeOverlay::Answer(std::string answer) {
    // A second answer to the same dialog, or one given when none is open, is dropped.
    if (!dialogShown) return;
    // Cleared before the reply is sent, so that a receiver which opens another dialog in response
    // does not have it hidden again.
    dialogShown = false;
    // Only "yes" delivers the typed text, which may be empty; "no" in a text-field dialog goes out
    // through AlertCallback like any other answer.
    if (dialogHasTextField && answer == "yes") {
        Send("PromoCallback", dialogInput);
        return;
    }
    Send("AlertCallback", answer);
}

void NativeOverlay::ShowToast(const std::string& msg) {
    if (NativeOverlay* o = Target()) {
        o->toastText = msg;
        // Real time is used so that the toast also expires while the game's time scale is zero.
        o->toastUntil = Time::realtimeSinceStartup() + kToastSeconds;
    }
}

void NativeOverlay::ShowLoading(const std::string& text) {
    if (NativeOverlay* o = Target()) {
        o->loadingShown = true;
        o->loadingText = text;
    }
}

void NativeOverlay::DismissLoading() {
    if (NativeOverlay* o = Target()) o->loadingShown = false;
}

void NativeOverlay::ShowDialog(const std::string& title, const std::string& msg,
                               const std::string& yes, const std::string& no, bool textField) {
    if (NativeOverlay* o = Target()) {
        o->dialogShown = true;
        o->dialogTitle = title;
        o->dialogMessage = msg;
        o->yesLabel = yes;
        o->noLabel = no;
        o->dialogHasTextField = textField;
        // Removes what was typed into the previous dialog; the refresh leaves just the cursor on
        // display.
        o->dialogInput.clear();
        o->RefreshInput();
        // Native dialogs break lines where the documents write "&#10;".
        o->shownMessage_ = msg;
        // Each turn swaps one five-character marker for a newline, so "A&#10;B" becomes "A", a
        // line break and "B". The loop ends because the newline brings in no new marker.
        // `dialogMessage` keeps the original text.
        for (size_t at; (at = o->shownMessage_.find("&#10;")) != std::string::npos;)
            o->shownMessage_.replace(at, 5, "\n");
    }
}

void NativeOverlay::LoadWebPage(const std::string& link) {
    if (NativeOverlay* o = Target()) o->webPageLink = link;
}

void NativeOverlay::ShowWebPage(bool shown) {
    // The link and the visibility are separate, so a page can be loaded while hidden and shown
    // later.
    if (NativeOverlay* o = Target()) o->webPageShown = shown;
}

void NativeOverlay::Send(const std::string& method, const std::string& arg) {
    // Without an object of that name the message is dropped.
    if (GameObject* hub = GameObject::Find("PluginManager")) hub->SendMessage(method, Value(arg));
}

ENGINE_REGISTER_TYPE(NativeOverlay, engine::Behaviour) {
    type.field("Instance", &NativeOverlay::Instance);
    type.field("toastText", &NativeOverlay::toastText);
    type.field("dialogShown", &NativeOverlay::dialogShown);
    type.field("dialogTitle", &NativeOverlay::dialogTitle);
    type.field("dialogMessage", &NativeOverlay::dialogMessage);
    type.field("yesLabel", &NativeOverlay::yesLabel);
    type.field("noLabel", &NativeOverlay::noLabel);
    type.field("dialogHasTextField", &NativeOverlay::dialogHasTextField);
    type.field("dialogInput", &NativeOverlay::dialogInput);
    type.field("loadingShown", &NativeOverlay::loadingShown);
    type.field("webPageLink", &NativeOverlay::webPageLink);
    type.field("webPageShown", &NativeOverlay::webPageShown);
    type.method("Answer", &NativeOverlay::Answer);
}
