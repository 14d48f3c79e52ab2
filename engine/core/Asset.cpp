#include "engine/core/Asset.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <map>
#include <unordered_map>

namespace engine {

namespace {
struct AssetDb {
    std::unordered_map<std::type_index, Assets::Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
};
AssetDb& Db() {
    static AssetDb d;
    return d;
}
} // namespace

void Assets::RegisterLoader(std::type_index type, Loader loader) {
    Db().loaders[type] = std::move(loader);
}

std::shared_ptr<Asset> Assets::Load(std::type_index type, const std::string& name) {
    auto& d = Db();
    auto key = std::make_pair(type, name);
    auto it = d.cache.find(key);
    if (it != d.cache.end()) return it->second;
    std::string why;
    if (!Paths::CheckRelative(name, why)) {
        // Asset names come from content and data: they never reach outside the content folder.
        Log::Error("asset " + why + "; name assets relative to the content folder");
        return nullptr;
    }
    auto lit = d.loaders.find(type);
    if (lit == d.loaders.end()) {
        Log::Error("asset '" + name + "': no loader for this asset type");
        return nullptr;
    }
    auto a = lit->second(name);
    if (!a) {
        Log::Error("asset '" + name + "' not found in the content folder");
        return nullptr;
    }
    if (a->name.empty()) a->name = name;
    d.cache[key] = a;
    return a;
}

void Assets::Add(std::type_index type, std::shared_ptr<Asset> a) {
    Db().cache[std::make_pair(type, a->name)] = std::move(a);
}

void Assets::Clear() {
    Db().cache.clear();
}

} // namespace engine
