#pragma once
// The chase view's orbit camera: it circles its target and turns with the target's heading.
#include "cameras/CamController.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody;
}

class MouseorbitImproved : public CamController {
  public:
    engine::Ref<engine::Transform> target;
    float distance = 5;
    float xSpeed = 120;
    float ySpeed = 120;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    engine::Ref<engine::Rigidbody> rigidbody;
    float x = 0;
    float y = 0;
    engine::Vector3 IniialValue;
    engine::Vector3 DiffValue;
    bool Scroller = false;
    bool CanMove = false;

    void Start() override;
    void LateUpdate() override;

    static float ClampAngle(float angle, float min, float max);
    static engine::Vector3 ConvertToViewport(engine::Vector2 pointer);
};
