/*
 * Writes each translated string it receives into a Text component, found on its own object when
 * none was assigned, before the base class starts the updates.
 */
#include "frontend/UITextObserver.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

void UITextObserver::OnLanguageChanged(const std::string& value) {
    if (engine::Text* t = textHolder.live()) t->text = value;
}

void UITextObserver::OnEnable() {
    // Before registering: the first refresh may come at once.
    if (!textHolder) textHolder = gameObject()->GetComponent<engine::Text>();
    Observer::OnEnable();
}

ENGINE_REGISTER_TYPE(UITextObserver, Observer) {
    type.field("textHolder", &UITextObserver::textHolder);
}
