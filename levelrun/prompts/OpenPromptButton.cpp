/*
 * Searches the scene for an open prompt and returns its button, trying HelpPop panels before
 * ComboHelp prompts.
 */
#include "levelrun/prompts/OpenPromptButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "levelrun/prompts/ComboHelp.h"
#include "levelrun/prompts/HelpPop.h"

using namespace engine;

namespace {
template <class T> GameObject* ButtonOf(const char* name) {
    // A panel whose button is missing or hidden does not end the search; the next one is tried.
    for (T* p : FindObjectsOfType<T>())
        if (p->isActiveAndEnabled())
            if (Transform* b = p->transform()->Find(name);
                b && b->gameObject()->activeInHierarchy())
                return b->gameObject();
    return nullptr;
}
} // namespace

GameObject* OpenPromptButton() {
    if (GameObject* b = ButtonOf<HelpPop>("CloseButton")) return b;
    return ButtonOf<ComboHelp>("NextButton");
}
