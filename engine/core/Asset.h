#pragma once
// Assets are shared content loaded by name from the content folder (sprites, materials, meshes,
// audio clips, fonts, text tables). The database owns them; content fields refer to them by
// name. Each asset type registers a loader; a missing asset logs one error and reads as null.
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class Asset : public Object {
  public:
    std::string name;
};

class Assets {
  public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;
    /// `releaseWhenUnused`: assets of this type that the loader made can be dropped by
    /// ReleaseUnused() and made again on their next Load (types whose assets the game never
    /// changes after loading, such as generated models and pictures).
    static void RegisterLoader(std::type_index type, Loader loader, bool releaseWhenUnused = false);
    /// The asset of that type and name, loaded on first use and cached; null when missing.
    static std::shared_ptr<Asset> Load(std::type_index type, const std::string& name);
    template <class T> static Ref<T> Load(const std::string& name) {
        return Ref<T>(std::dynamic_pointer_cast<T>(Load(typeid(T), name)));
    }
    /// Adds an asset made in code (tests, generated content).
    static void Add(std::type_index type, std::shared_ptr<Asset> a);
    /// Drops the cached assets of releasable types that were made by their loader and that
    /// nothing outside the database holds any more (no scene object, material or cache refers
    /// to them); assets added in code always stay. Returns how many were dropped. The scene
    /// manager calls it after each scene load, so a level does not carry the front end's
    /// models and pictures.
    static int ReleaseUnused();
    static void Clear();
};

} // namespace engine
