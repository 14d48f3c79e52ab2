/*
 * Swaps an Image's picture when the language changes. The text handed over by Observer is ignored;
 * the current language's index picks the sprite.
 */
#include "frontend/SpriteeObserver.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "frontend/LanguageHandler.h"

void SpriteeObserver::OnLanguageChanged(const std::string&) {
    engine::Image* img = targetImg.live();
    const int i = LanguageHandler::currentLanguageIndex();
    // With three sprites, index 3 changes nothing. The test for a negative index must come before
    // the cast to size_t below.
    if (!img || i < 0 || i >= static_cast<int>(sourceSprites.size())) return;
    img->sprite = sourceSprites[static_cast<size_t>(i)];
}

void SpriteeObserver::OnEnable() {
    // Before registering: the first refresh may come at once.
    if (!targetImg) targetImg = gameObject()->GetComponent<engine::Image>();
    Observer::OnEnable();
}

ENGINE_REGISTER_TYPE(SpriteeObserver, Observer) {
    type.field("targetImg", &SpriteeObserver::targetImg)
        .field("sourceSprites", &SpriteeObserver::sourceSprites);
}
