// Material files.
#include "engine/core/testing/FuzzSupport.h"
#include "engine/render/Material.h"

// Feeds the fuzzer's bytes to the material parser as text under a fixed name, ignoring its result.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    std::string error;
    engine::Material::Parse(std::string(fuzzsupport::Text(data, size)), "materials/Fuzz.mat.json",
                            error);
    return 0;
}
