#pragma once
// Small behaviours shared by the core tests and benchmarks.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace coretest {

/// Appends "<name>.<hook>" to a shared journal for every callback it receives.
class Recorder : public engine::Behaviour {
  public:
    static std::vector<std::string> journal;
    std::string label = "R";
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Recorder> peer;
    std::vector<int> numbers;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { Note("Ping"); }
    void TakeInt(int v) {
        intValue = v;
        Note("TakeInt");
    }
    void TakeFloat(float v) {
        floatValue = v;
        Note("TakeFloat");
    }
    void TakeString(std::string v) {
        stringValue = v;
        Note("TakeString");
    }
    void TakeBool(bool v) {
        intValue = v ? 1 : 0;
        Note("TakeBool");
    }
    void TakeObject(engine::Ref<engine::GameObject> g) {
        target = g;
        Note("TakeObject");
    }
    void Note(const char* hook) { journal.push_back(label + "." + hook); }
};

/// Counts its updates; used by the benchmarks.
class Empty : public engine::Behaviour {
  public:
    int hits = 0;
    void Update() override {}
    void Hit() { ++hits; }
};

/// A behaviour that marks itself persistent and destroys a second copy of itself.
class Keeper : public engine::Behaviour {
  public:
    static engine::Ref<Keeper> instance;
    void Awake() override;
};

void ResetEngine();

} // namespace coretest
