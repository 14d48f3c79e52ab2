#include "frontend/ScreenTextObserver.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScreenText.h"

void ScreenTextObserver::OnLanguageChanged(const std::string& value) {
    // A key missing from the table reads as empty: keep the scene's text then.
    if (value.empty()) return;
    if (engine::ScreenText* t = textHolder.live()) t->text = value;
}

void ScreenTextObserver::OnEnable() {
    // Before registering: the first refresh may come at once.
    if (!textHolder) textHolder = gameObject()->GetComponent<engine::ScreenText>();
    Observer::OnEnable();
}

ENGINE_REGISTER_TYPE(ScreenTextObserver, Observer) {
    type.field("textHolder", &ScreenTextObserver::textHolder);
}
