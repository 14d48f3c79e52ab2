/*
 * Each enable rebuilds the path from the children of the chosen parent, puts the object on the
 * first point and schedules the tween, so a re-enabled object starts over.
 */
#include "levelrun/TrainMoveTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

void TrainMoveTest::OnEnable() {
    Path.clear();
    // With three paths, levels 0 to 2 pass; -1, 3 or an unset element logs an error and leaves
    // Path empty with nothing scheduled.
    if (Level < 0 || Level >= static_cast<int>(AllPaths.size()) || !AllPaths[Level]) {
        engine::Log::Error(gameObject()->path() + ": TrainMoveTest.Level " + std::to_string(Level) +
                           " names no element of AllPaths");
        return;
    }
    for (engine::Transform* t : AllPaths[Level]->children())
        Path.emplace_back(t);
    if (Path.empty()) return;
    transform()->setPosition(Path[0]->position());
    // The delayed call goes by name, so this string must match the registration below.
    Invoke("StartPath", 0.2f);
}

void TrainMoveTest::StartPath() {
    std::vector<engine::Transform*> points;
    for (auto& p : Path)
        points.push_back(p.live());
    engine::Tween::MoveAlongPath(gameObject(), points, 2.0f,
                                 {.ease = engine::EaseType::EaseInOutSine, .orientToPath = true});
}

ENGINE_REGISTER_TYPE(TrainMoveTest, engine::Behaviour) {
    type.field("Path", &TrainMoveTest::Path)
        .field("AllPaths", &TrainMoveTest::AllPaths)
        .field("Level", &TrainMoveTest::Level);
    type.method("StartPath", &TrainMoveTest::StartPath);
}
