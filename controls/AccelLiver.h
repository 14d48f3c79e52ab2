#pragma once
// Throttle controls. AccelLiver: the cab's 3D throttle lever, a rate control the player drags
// in DriveView. AccelSlider: mirrors the on-screen throttle slider. CheckMouseOverUI: marks
// a finger on an on-screen control so the look cameras ignore it.
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

class TrainController;
namespace engine {
class Slider;
}

class AccelLiver : public engine::Behaviour {
public:
    float speed = 0.1f;
    bool dragging = false;
    float direction = 0;
    engine::Vector3 rotationAxis;
    float firstPos = 0;
    float curPos = 0;
    float min = 0, max = 40;
    float rotationX = 0;
    engine::Quaternion originalRotation;
    static float AccelValue;
    engine::Ref<TrainController> Controller;
    engine::Ref<engine::Camera> Cam;
    static bool enabled;

    void Awake() override;
    void Update() override;
    void RepositionLiver();
    static float ClampAngle(float angle, float min, float max);
};

class AccelSlider : public engine::Behaviour {
public:
    static float Accel;
    static bool Breaking;
    engine::Ref<engine::Slider> mySlider;
    engine::Ref<TrainController> Controller;

    void Awake() override;
    void Update() override;
};

class CheckMouseOverUI : public engine::Behaviour {
public:
    void OnPointerEnter(int pointerId) override;
    void OnPointerExit(int pointerId) override;
    void OnPointerUp(int pointerId, engine::Vector2 pos) override;
};
