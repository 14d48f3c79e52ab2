/*
 * Keeps the enabled lights in one function-local list that sun() and all() read; OnEnable adds to
 * it, OnDisable removes, and listed_ makes repeated calls harmless.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> l;
    return l;
}
} // namespace

const std::vector<Light*>& Light::all() {
    return List();
}

Light* Light::sun() {
    // The list keeps the order of enabling, so the directional light enabled earliest wins.
    for (Light* l : List())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

void Light::OnEnable() {
    if (listed_) return;
    List().push_back(this);
    listed_ = true;
}

void Light::OnDisable() {
    if (!listed_) return;
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    listed_ = false;
}

// Destroying a light that is still listed would otherwise leave a dangling pointer in all().
Light::~Light() {
    OnDisable();
}

ENGINE_REGISTER_TYPE(Light, Behaviour) {
    type.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity);
}

} // namespace engine
