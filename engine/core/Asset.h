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
    static void RegisterLoader(std::type_index type, Loader loader);
    /// The asset of that type and name, loaded on first use and cached; null when missing.
    static std::shared_ptr<Asset> Load(std::type_index type, const std::string& name);
    template <class T> static Ref<T> Load(const std::string& name) {
        return Ref<T>(std::dynamic_pointer_cast<T>(Load(typeid(T), name)));
    }
    /// Adds an asset made in code (tests, generated content).
    static void Add(std::type_index type, std::shared_ptr<Asset> a);
    static void Clear();
};

} // namespace engine
