#pragma once
// Template bodies of GameObject.h.
#include "engine/core/Transform.h"

namespace engine {

template <class F> bool GameObject::VisitImpl(GameObject* g, bool inactive, F& fn) {
    if (!inactive && !g->activeInHierarchy_) return true;
    if (!fn(g)) return false;
    for (Transform* c : g->transform_->children())
        if (!VisitImpl(c->gameObject(), inactive, fn)) return false;
    return true;
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

/// Every object of the loaded scenes in scene order (depth first from each root).
void ForEachSceneObject(bool includeInactive, const std::function<bool(GameObject*)>& fn);

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachSceneObject(includeInactive, [&](GameObject* g) {
        for (auto& c : g->components())
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (includeInactive || c->isEnabled()) out.push_back(t);
        return true;
    });
    return out;
}
template <class T> T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachSceneObject(includeInactive, [&](GameObject* g) {
        for (auto& c : g->components())
            if (auto* t = dynamic_cast<T*>(c.get()))
                if (includeInactive || c->isEnabled()) {
                    found = t;
                    return false;
                }
        return true;
    });
    return found;
}

} // namespace engine
