/*
 * Writes the text that Observer delivers into a TextMesh. OnEnable settles which mesh that is,
 * then lets the base class register; a mesh set in content is kept.
 */
#include "frontend/TextObserver.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextMesh.h"

void TextObserver::OnLanguageChanged(const std::string& value) {
    if (engine::TextMesh* t = textHolder.live()) t->text = value;
}

void TextObserver::OnEnable() {
    // Before registering: the first refresh may come at once.
    if (!textHolder) textHolder = gameObject()->GetComponent<engine::TextMesh>();
    Observer::OnEnable();
}

ENGINE_REGISTER_TYPE(TextObserver, Observer) {
    type.field("textHolder", &TextObserver::textHolder);
}
