// Level route files: the builder turns any bytes into a level scene or one error line.
#include "engine/core/testing/FuzzSupport.h"
#include "levelrun/LevelBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    std::string scene, error;
    LevelBuilder::Build(std::string(fuzzsupport::Text(data, size)), "levels/Fuzz.route.json", scene,
                        error);
    return 0;
}
