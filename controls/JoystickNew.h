#pragma once
// An on-screen joystick that walks a character. A press on the stick arms it; while the
// primary pointer is held the knob follows it within `Radious` pixels of rest on each axis
// (linear blend, 50 × frame time), and the character moves by (`yValue`, 0, `xValue`) × 0.05
// per frame, facing that way, with its animator's "Present" at 1. Otherwise the knob returns
// to rest, the stick disarms and "Present" is 2.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class JoystickNew : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> button; ///< the stick knob (positions in screen pixels)
    engine::Vector3 initPos;                ///< the knob's rest position
    float Radious = 0;                    ///< travel, pixels (the right edge of the own rectangle)
    engine::Ref<engine::Transform> Chare; ///< the character; its object carries the animator
    float xValue = 0, yValue = 0;         ///< deflection, −1..1
    bool active = false;                  ///< the stick was pressed

    void Awake() override;
    void Update() override;
    void OnPointerDown(int pointerId, engine::Vector2 position) override;
};
