// Scene files: any bytes build a scene or end in one error line, never a crash.
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/World.h"
#include "engine/core/testing/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    engine::Scene scratch;
    scratch.name = "Fuzz";
    std::string error;
    if (engine::SceneLoader::LoadTextInto(scratch, std::string(fuzzsupport::Text(data, size)),
                                          "scenes/Fuzz.scene.json", error)) {
        auto& w = engine::World::Get();
        for (engine::GameObject* r : scratch.GetRootGameObjects())
            w.DestroyNow(r);
        w.DestroyAllIn(&scratch);
    }
    return 0;
}
