/*
 * Keeps the language service's observer list in step with which components are enabled.
 */
#include "frontend/Observer.h"

#include "engine/core/TypeRegistry.h"
#include "frontend/LanguageHandler.h"

#include <algorithm>

void Observer::OnEnable() {
    LanguageHandler::observers.push_back(this);
    // During a scene load the first text is left to the service's later notification.
    if (!LanguageHandler::isSceneLoading)
        OnLanguageChanged(LanguageHandler::GetCurrentLanguageText(key));
}

void Observer::OnDisable() {
    auto& list = LanguageHandler::observers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

ENGINE_REGISTER_TYPE(Observer, engine::Behaviour) {
    type.field("key", &Observer::key);
}
