#pragma once
// Brake controls. Break3D: the cab's brake handle (press it to brake; any lift releases).
// vSliderRam: an on-screen slider of screen textures with its own brake button and sound.
// BrakeScript: a content marker with a limit value and no behaviour.
#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"

class TrainController;
namespace engine {
class ScreenTexture;
class ScreenText;
} // namespace engine

class Break3D : public engine::Behaviour {
public:
    engine::Ref<TrainController> Controller;
    engine::Ref<engine::Animator> Anim;
    engine::Ref<engine::Camera> Cam;
    engine::Ref<TrainController> controller;

    void Awake() override;
    void Update() override;
};

class vSliderRam : public engine::Behaviour {
public:
    engine::Ref<engine::ScreenTexture> SliderBG;
    engine::Ref<engine::ScreenTexture> SliderThumb;
    engine::Ref<engine::ScreenTexture> BrakeBtn;
    engine::Vector2 ThumbPos;
    engine::Rect BounderyRect;
    float minY = 0, maxY = 1;
    bool canMove = false;
    engine::Ref<engine::ScreenText> min, max, output;
    float minLimit = 0, maxLimit = 100;
    float outputValue = 0;
    int touchid = 0;
    bool ZoomSlidebgClicking = false;
    engine::Ref<engine::ScreenTexture> ZoomSliderTempBg;
    engine::Ref<engine::ScreenText> OutPutValueText;
    static int TrainSpeedValue;
    bool CanBrakeSound = true;
    static bool isBraking;

    void OnEnable() override;
    void Update() override;
    void CanBrakeSound1();
    void moveThumb(engine::Vector2 TouchPos);

private:
    void Recompute();
};

class BrakeScript : public engine::Behaviour {
public:
    int BrakeLimitValue = 0;
};
