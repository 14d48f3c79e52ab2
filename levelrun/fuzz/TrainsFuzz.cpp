// The trains table (prefabs/Trains.json): the input replaces it and a short fixed route is
// built, so every entry's coaches, spacing, models and prefab overrides are read.
#include "engine/core/testing/FuzzSupport.h"
#include "levelrun/LevelBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    fuzzsupport::WriteContent("prefabs/Trains.json", fuzzsupport::Text(data, size));
    static const std::string route =
        R"({"track": [{"straight": 600}], "train": {"at": 200}, "ground": false})";
    std::string scene, error;
    LevelBuilder::Build(route, "levels/Fuzz.route.json", scene, error);
    return 0;
}
