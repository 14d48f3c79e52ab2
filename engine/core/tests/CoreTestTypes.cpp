/*
 * Gives the shared test behaviours their static storage, registers their fields and methods under
 * string names, and brings the engine to a known start for each test. The strings are what
 * messages and field lookups use, so renaming one means changing the tests that spell it.
 */
#include "CoreTestTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/testing/TempFolder.h"

#include <cstdlib>

namespace coretest {

std::vector<std::string> Recorder::journal;
engine::Ref<Keeper> Keeper::instance;

void Keeper::Awake() {
    // A Ref to a destroyed object tests false, so a new Keeper can take over from a dead one.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<Keeper>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void ResetEngine() {
    engine::EngineConfig cfg;
    cfg.contentDir = std::string(TRAINSIM_TEST_SOURCE_DIR) + "/content";
    // Static, so one folder serves every reset in the process and goes at normal exit.
    static const enginetest::TempFolder data("core-tests");
    cfg.dataDir = data.str();
    engine::Engine::Init(cfg);
    // Statics outlive the engine, so the last test's entries must be dropped.
    Recorder::journal.clear();
    Keeper::instance.reset();
}

} // namespace coretest

using coretest::Empty;
using coretest::Keeper;
using coretest::Recorder;

ENGINE_REGISTER_TYPE(Recorder, engine::Behaviour) {
    type.field("label", &Recorder::label)
        .field("intValue", &Recorder::intValue)
        .field("floatValue", &Recorder::floatValue)
        .field("stringValue", &Recorder::stringValue)
        .field("target", &Recorder::target)
        .field("peer", &Recorder::peer)
        .field("numbers", &Recorder::numbers)
        .method("Ping", &Recorder::Ping)
        .method("TakeInt", &Recorder::TakeInt)
        .method("TakeFloat", &Recorder::TakeFloat)
        .method("TakeString", &Recorder::TakeString)
        .method("TakeBool", &Recorder::TakeBool)
        .method("TakeObject", &Recorder::TakeObject);
}
ENGINE_REGISTER_TYPE(Empty, engine::Behaviour) {
    type.field("hits", &Empty::hits).method("Hit", &Empty::Hit);
}
ENGINE_REGISTER_TYPE(Keeper, engine::Behaviour) {}
