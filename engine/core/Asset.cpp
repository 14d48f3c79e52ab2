/*
 * Finds assets by type and name, making them through the loader registered for the type and
 * caching what it returns. A second set records which cached assets may be dropped, and
 * ReleaseUnused walks that set rather than the whole cache. Register a type's loader before its
 * first Load.
 */
#include "engine/core/Asset.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <map>
#include <set>
#include <unordered_map>

namespace engine {

namespace {
struct AssetDb {
    struct LoaderEntry {
        Assets::Loader load;
        bool releasable = false;
    };
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
    // Cache keys of assets a releasable loader made (Add()ed ones cannot be made again).
    std::set<std::pair<std::type_index, std::string>> releasable;
};
AssetDb& Db() {
    static AssetDb d;
    return d;
}
} // namespace

void Assets::RegisterLoader(std::type_index type, Loader loader, bool releaseWhenUnused) {
    Db().loaders[type] = {std::move(loader), releaseWhenUnused};
}

// The cache is searched before the path check, so an asset put in by Add is found under whatever
// name it has. Failures are not cached: the next Load tries again and logs again.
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
    auto a = lit->second.load(name);
    if (!a) {
        Log::Error("asset '" + name + "' not found in the content folder");
        return nullptr;
    }
    // A name set by the loader is kept, but the cache key is still the requested name.
    if (a->name.empty()) a->name = name;
    d.cache[key] = a;
    if (lit->second.releasable) d.releasable.insert(key);
    return a;
}

void Assets::Add(std::type_index type, std::shared_ptr<Asset> a) {
    auto key = std::make_pair(type, a->name);
    // An added asset may replace a loaded one under the same key. Without this erase,
    // ReleaseUnused could drop it.
    Db().releasable.erase(key);
    Db().cache[key] = std::move(a);
}

int Assets::ReleaseUnused() {
    auto& d = Db();
    int dropped = 0;
    for (auto it = d.releasable.begin(); it != d.releasable.end();) {
        auto c = d.cache.find(*it);
        // The key has no cached asset, so its mark goes and nothing is counted. When the asset
        // exists, a use count of 1 means the cache's own pointer is the last one.
        if (c == d.cache.end()) {
            it = d.releasable.erase(it);
        } else if (c->second.use_count() == 1) {
            d.cache.erase(c);
            it = d.releasable.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

void Assets::Clear() {
    Db().cache.clear();
    Db().releasable.clear();
}

} // namespace engine
