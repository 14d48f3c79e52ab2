#pragma once
// Touch-driven orbit camera: the FreeOrbit view of a level (level mode) and the garage
// camera (garage mode, level and yaw-clamped). A drag turns it; released, it coasts with the
// remaining motion, which fades by a tenth per frame; two fingers stop it at once.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody;
}

class OrbitCamera : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> target;
    float distance = 5;
    float xSpeed = 105;
    float ySpeed = 100;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    engine::Ref<engine::Rigidbody> rigidbody;
    float x = 0;
    float y = 0;
    engine::Vector3 IniialValue;
    engine::Vector3 DiffValue;
    bool Scroller = false;
    bool TrainSelection = false;

    void Start() override;
    void LateUpdate() override;

    static float ClampAngle(float angle, float min, float max);
    static float newClampAngle(float angle);
    static engine::Vector3 ConvertToViewport(engine::Vector2 pointer);
};
