/*
 * Feeds the frame count, the time, and the names and objects of the loaded scenes as text into one
 * running 64-bit hash, so the result depends on the order of scenes, roots and children as well as
 * on their values.
 */
#include "app/StateHash.h"

#include "app/ValueJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <cstdio>

namespace trainsim {

namespace {
void Mix(uint64_t& h, std::string_view s) {
    // Unsigned, so that a byte above 0x7f does not sign-extend into the high bits of h.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= 0xff; // separator, so "ab"+"c" differs from "a"+"bc"
    h *= 1099511628211ull;
}
} // namespace

uint64_t StateHash::Compute() {
    uint64_t h = 1469598103934665603ull;
    Mix(h, std::to_string(engine::Time::frameCount()));
    Mix(h, ValueJson::Of(engine::Value(engine::Time::timeAsDouble())));
    for (engine::Scene* s : engine::SceneManager::loadedScenes()) {
        if (!s) continue;
        Mix(h, s->name);
        for (engine::GameObject* root : s->GetRootGameObjects())
            root->VisitSubtree(true, [&](engine::GameObject* g) {
                Mix(h, ValueJson::Object(g));
                return true;
            });
    }
    return h;
}

std::string StateHash::Hex(uint64_t h) {
    char buf[20];
    // Padded with zeros to 16 digits, so 255 gives 00000000000000ff.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

} // namespace trainsim
