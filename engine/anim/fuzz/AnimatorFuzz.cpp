// Animator files (states, parameters, transitions, curves).
#include "engine/anim/Animator.h"
#include "engine/core/testing/FuzzSupport.h"

// Parse's result is ignored because refusing bad input is normal; only a crash or an escaping
// exception matters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Start();
    engine::AnimatorController c;
    std::string error;
    engine::AnimatorController::Parse(std::string(fuzzsupport::Text(data, size)), c, error);
    return 0;
}
