// Prefab files: the input is the prefab a fixed scene instantiates (with an override), so the
// prefab reader, the instance renaming and the overrides all see it.
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/World.h"
#include "engine/core/testing/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    fuzzsupport::WriteContent("fuzz/Fuzz.prefab.json", fuzzsupport::Text(data, size));
    static const std::string scene = R"({"objects": [
        {"prefab": "fuzz/Fuzz.prefab.json", "name": "Instance", "position": [0, 1, 2],
         "set": [{"path": "Child", "type": "Transform", "field": "localScale", "value": [2, 2, 2]}],
         "children": [{"name": "Extra"}]},
        {"name": "User", "components": [{"type": "Transform"}]}]})";
    engine::Scene scratch;
    scratch.name = "Fuzz";
    std::string error;
    if (engine::SceneLoader::LoadTextInto(scratch, scene, "scenes/Fuzz.scene.json", error)) {
        auto& w = engine::World::Get();
        for (engine::GameObject* r : scratch.GetRootGameObjects())
            w.DestroyNow(r);
        w.DestroyAllIn(&scratch);
    }
    return 0;
}
