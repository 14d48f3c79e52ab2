#pragma once
// A behaviour for checking the scenario language and the engine from scripts: fields of every
// kind a component may register, methods callable by name (with and without arguments, one
// of them a stepwise routine), counters of its lifecycle hooks, messages, input and pauses.
// Test scenes under content/scenes/test/ carry it; the game itself does not.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace trainsim {

/// A small enumeration, read and written by scripts as its integer code.
enum class ProbeMode { Idle = 0, Running = 1, Done = 2 };

class ScenarioProbe : public engine::Behaviour {
  public:
    // Designer-set values.
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    engine::Vector3 offset;
    engine::Color tint{1, 1, 1, 1};
    ProbeMode mode = ProbeMode::Idle;
    std::vector<int> numbers;
    engine::Ref<engine::GameObject> target;
    engine::Ref<ScenarioProbe> peer;
    float moveSpeed = 0;          // metres per second along +X in Update (scaled time)
    bool keepAcrossLoads = false; // a root object that survives scene loads

    // What happened (run time).
    int awakeCount = 0, enableCount = 0, disableCount = 0, startCount = 0;
    int updateCount = 0, fixedCount = 0, lateCount = 0;
    int pingCount = 0, pauseCount = 0, resumeCount = 0;
    bool paused = false;
    float lastArg = 0;
    std::string lastText;
    int spaceDowns = 0;        // frames on which Space went down
    int touchesBegan = 0;      // touches that began
    engine::Vector2 lastTouch; // last touch position in pixels
    int ticks = 0;             // steps of the CountUp routine

    /// Shared by every probe; scripts reach them as ScenarioProbe::total and
    /// ScenarioProbe::ResetTotal.
    static int total;
    static void ResetTotal();
    static int Twice(int n);

    void Bump() {
        ++count;
        ++total;
    }
    void Add(int n) {
        count += n;
        total += n;
    }
    void Hit(float amount) { lastArg = amount; }
    void Say(std::string text) { lastText = std::move(text); }
    void Ping() { ++pingCount; }
    /// Counts `ticks` up every 0.5 s of scaled time, `n` times.
    engine::Routine CountUp(int n);

    void Awake() override;
    void OnEnable() override { ++enableCount; }
    void OnDisable() override { ++disableCount; }
    void Start() override { ++startCount; }
    void Update() override;
    void FixedUpdate() override { ++fixedCount; }
    void LateUpdate() override { ++lateCount; }
    void OnApplicationPause(bool p) override;
};

} // namespace trainsim
