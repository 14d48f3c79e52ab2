/*
 * Maps model names to builder functions and turns a name into a mesh, both for direct callers and
 * for the asset loader registered here for Mesh. Nothing is built at registration: each request
 * runs the stored builder on a new MeshBuilder.
 */
#include "engine/render/meshes/ModelLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshBuilder.h"

#include <map>

namespace engine {

namespace {
// A function-local static exists before its first use, so static initialisers in other source
// files can register in whatever order they run.
std::map<std::string, ModelLibrary::Builder>& Models() {
    static std::map<std::string, ModelLibrary::Builder> m;
    return m;
}

std::shared_ptr<Asset> LoadMesh(const std::string& name) {
    auto m = ModelLibrary::Build(name);
    if (m) m->dropCpuCopyAfterUpload = true;
    if (!m)
        Log::Error("Mesh '" + name +
                   "' is not a generated model; the known models are listed "
                   "in docs/content.md (for example \"models/coach1\")");
    return m;
}
const bool kLoader = (Assets::RegisterLoader(typeid(Mesh), LoadMesh, true), true);
} // namespace

bool ModelLibrary::Register(const std::string& name, Builder build) {
    Models()[name] = std::move(build);
    return true;
}

std::shared_ptr<Mesh> ModelLibrary::Build(const std::string& name) {
    auto it = Models().find(name);
    if (it == Models().end()) return nullptr;
    MeshBuilder b;
    it->second(b);
    auto m = b.Build();
    m->name = name;
    return m;
}

std::vector<std::string> ModelLibrary::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Models())
        out.push_back(k);
    return out;
}

} // namespace engine
