/*
 * Does for a TextMesh what UITextObserver does for a Text: finds the component on its own object
 * if none is set, then overwrites its text on language changes.
 */
#include "frontend/UITextObserver3D.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextMesh.h"

void UITextObserver3D::OnLanguageChanged(const std::string& value) {
    if (engine::TextMesh* t = textHolder.live()) t->text = value;
}

void UITextObserver3D::OnEnable() {
    // Before registering: the first refresh may come at once.
    if (!textHolder) textHolder = gameObject()->GetComponent<engine::TextMesh>();
    Observer::OnEnable();
}

ENGINE_REGISTER_TYPE(UITextObserver3D, Observer) {
    type.field("textHolder", &UITextObserver3D::textHolder);
}
