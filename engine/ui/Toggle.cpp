/*
 * Holds the state of an on/off switch and keeps its check graphic in step. Clicks, Press and the
 * registered property all end in Set, which does nothing when the state is unchanged.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UIEventTraits.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn) return;
    isOn = on;
    ShowGraphic();
    // The state and the graphic have changed by now, so listeners see the new value; before
    // awoken_ is set the change stays silent.
    if (notify && awoken_) onValueChanged.Invoke(this, isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

void Toggle::Press() {
    if (!IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

// A graphic assigned by code after the component was added shows from the first frame.
void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnPointerClick(int) {
    Press();
}

ENGINE_REGISTER_TYPE(Toggle, Selectable) {
    type.field("graphic", &Toggle::graphic).field("onValueChanged", &Toggle::onValueChanged);
    type.property<bool>(
        "isOn", [](Toggle& t) { return t.isOn; }, [](Toggle& t, const bool& v) { t.SetIsOn(v); });
    type.method("Press", &Toggle::Press);
}

} // namespace engine
