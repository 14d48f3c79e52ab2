/*
 * Keeps a list of the enabled text meshes for the renderer and registers the type's fields for
 * reflection. OnEnable appends the mesh and OnDisable takes it out again, both on the one vector
 * that All returns by reference.
 */
#include "engine/ui/TextMesh.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<TextMesh*>& Registry() {
    static std::vector<TextMesh*> all;
    return all;
}
} // namespace

const std::vector<TextMesh*>& TextMesh::All() {
    return Registry();
}

void TextMesh::OnEnable() {
    Registry().push_back(this);
}

void TextMesh::OnDisable() {
    auto& r = Registry();
    // Erasing by remove keeps the remaining meshes in the order they were enabled.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

ENGINE_REGISTER_TYPE(TextMesh, Behaviour) {
    type.field("text", &TextMesh::text)
        .field("font", &TextMesh::font)
        .field("fontSize", &TextMesh::fontSize)
        .field("fontStyle", &TextMesh::fontStyle)
        .field("characterSize", &TextMesh::characterSize)
        .field("lineSpacing", &TextMesh::lineSpacing)
        .field("anchor", &TextMesh::anchor)
        .field("alignment", &TextMesh::alignment)
        .field("offsetZ", &TextMesh::offsetZ)
        .field("color", &TextMesh::color);
}

} // namespace engine
