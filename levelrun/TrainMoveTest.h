#pragma once
// Moves its object once along a path of points (the children of one of `AllPaths`), facing
// along the path, over 2 s with an ease-in-out-sine curve, starting 0.2 s after enable.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <vector>

class TrainMoveTest : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Transform>> Path;     ///< built when enabled
    std::vector<engine::Ref<engine::Transform>> AllPaths; ///< one parent per path
    int Level = 0;                                        ///< which element of AllPaths to follow

    void OnEnable() override;
    void StartPath();
};
