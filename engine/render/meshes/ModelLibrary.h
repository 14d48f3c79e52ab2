#pragma once
// The generated low-poly models: named mesh builders ("models/coach1", "models/signal", ...)
// that the Mesh asset loader runs on first use, so scenes and prefabs refer to them like any
// other asset. The list of names and their dimensions is in docs/content.md.
//
// Conventions: metres; +Z is a model's forward (a train's direction of travel), +Y up; rolling
// stock and track have their origin on the track centre line at rail-top height.
#include "engine/render/Mesh.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MeshBuilder;

/// Registry of generated models.
class ModelLibrary {
  public:
    using Builder = std::function<void(MeshBuilder&)>;
    /// Registers a model under `name` (static-initialisation time).
    static bool Register(const std::string& name, Builder build);
    /// Builds the model afresh (null when unknown).
    static std::shared_ptr<Mesh> Build(const std::string& name);
    static std::vector<std::string> Names();
};

} // namespace engine
