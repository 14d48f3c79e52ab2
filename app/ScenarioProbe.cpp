/*
 * Records what the engine does to a component, so that a script can read the numbers back and
 * compare them. Lifecycle hooks and Update raise plain counters, and the methods called by name
 * leave their mark in fields such as `count` or `lastText`. The registration block at the end ties
 * members to the strings scripts use. Since `total` is static, it outlives any one scene and needs
 * ResetTotal before a script can count from zero again.
 */
#include "app/ScenarioProbe.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace trainsim {

int ScenarioProbe::total = 0;
void ScenarioProbe::ResetTotal() {
    total = 0;
}
int ScenarioProbe::Twice(int n) {
    return 2 * n;
}

engine::Routine ScenarioProbe::CountUp(int n) {
    for (int i = 0; i < n; ++i) {
        co_await engine::WaitForSeconds(0.5f);
        ++ticks;
    }
}

void ScenarioProbe::Awake() {
    ++awakeCount;
    if (keepAcrossLoads) engine::DontDestroyOnLoad(gameObject());
}

void ScenarioProbe::Update() {
    ++updateCount;
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) ++spaceDowns;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch& t = engine::Input::GetTouch(i);
        if (t.phase == engine::TouchPhase::Began) ++touchesBegan;
        // Each touch overwrites the last, so with several fingers the highest index wins; a frame
        // without touches keeps the old position.
        lastTouch = t.position;
    }
    // Zero leaves the transform untouched, so a scene's own placement stays exact.
    if (moveSpeed != 0)
        transform()->Translate(engine::Vector3(moveSpeed * engine::Time::deltaTime(), 0, 0), true);
}

void ScenarioProbe::OnApplicationPause(bool p) {
    paused = p;
    // Both names are int members, so the conditional yields the counter itself and the increment
    // lands in it.
    ++(p ? pauseCount : resumeCount);
}

// These strings are what scripts write, so renaming one breaks them even when the C++ member keeps
// its name.
ENGINE_REGISTER_TYPE(ScenarioProbe, engine::Behaviour) {
    type.field("count", &ScenarioProbe::count)
        .field("speed", &ScenarioProbe::speed)
        .field("flag", &ScenarioProbe::flag)
        .field("label", &ScenarioProbe::label)
        .field("offset", &ScenarioProbe::offset)
        .field("tint", &ScenarioProbe::tint)
        .field("mode", &ScenarioProbe::mode)
        .field("numbers", &ScenarioProbe::numbers)
        .field("target", &ScenarioProbe::target)
        .field("peer", &ScenarioProbe::peer)
        .field("moveSpeed", &ScenarioProbe::moveSpeed)
        .field("keepAcrossLoads", &ScenarioProbe::keepAcrossLoads)
        .field("awakeCount", &ScenarioProbe::awakeCount)
        .field("enableCount", &ScenarioProbe::enableCount)
        .field("disableCount", &ScenarioProbe::disableCount)
        .field("startCount", &ScenarioProbe::startCount)
        .field("updateCount", &ScenarioProbe::updateCount)
        .field("fixedCount", &ScenarioProbe::fixedCount)
        .field("lateCount", &ScenarioProbe::lateCount)
        .field("pingCount", &ScenarioProbe::pingCount)
        .field("pauseCount", &ScenarioProbe::pauseCount)
        .field("resumeCount", &ScenarioProbe::resumeCount)
        .field("paused", &ScenarioProbe::paused)
        .field("lastArg", &ScenarioProbe::lastArg)
        .field("lastText", &ScenarioProbe::lastText)
        .field("spaceDowns", &ScenarioProbe::spaceDowns)
        .field("touchesBegan", &ScenarioProbe::touchesBegan)
        .field("lastTouch", &ScenarioProbe::lastTouch)
        .field("ticks", &ScenarioProbe::ticks)
        .field("total", &ScenarioProbe::total)
        .method("Bump", &ScenarioProbe::Bump)
        .method("Add", &ScenarioProbe::Add)
        .method("Hit", &ScenarioProbe::Hit)
        .method("Say", &ScenarioProbe::Say)
        .method("Ping", &ScenarioProbe::Ping)
        .method("CountUp", &ScenarioProbe::CountUp)
        .method("ResetTotal", &ScenarioProbe::ResetTotal)
        .method("Twice", &ScenarioProbe::Twice);
}

} // namespace trainsim
