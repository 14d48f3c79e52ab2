/*
 * Ends a prompt by putting the time scale back to 1 and deactivating the object this component
 * sits on.
 */
#include "levelrun/prompts/HelpPop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

void HelpPop::Close() {
    engine::Time::setTimeScale(1);
    gameObject()->SetActive(false);
}

ENGINE_REGISTER_TYPE(HelpPop, engine::Behaviour) {
    type.method("Close", &HelpPop::Close);
}
