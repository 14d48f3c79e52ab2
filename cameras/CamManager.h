#pragma once
// Decides which camera renders a level: one of the five view cameras, the action camera of a
// scripted sequence (opening, pickup, drop, crash, barricade) or a track-side spot camera.
// It sits on the player train; the level controller finds it there and sends it "SetCam" and
// "FinishAction".
#include "engine/anim/CameraPathAnimator.h"
#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <vector>

class CamManager : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> AllCams; ///< indexed by CamView
    engine::Ref<engine::Camera> ActionCam;
    std::vector<engine::Ref<engine::CameraPathAnimator>> ActionCamAnim; ///< 0 pickup, 1 drop
    static engine::Ref<CamManager> instance;
    engine::Ref<engine::Transform> Engine;
    engine::Ref<engine::GameObject> Driver;

    void Start() override;

    void SetCam();
    void StartAction();
    void PickupAction();
    void DropAction();
    engine::Routine DelayedDrop(float sec);
    void FinishAction();
    void TriggerSpotCam(bool activate);
    void LevelFailAction(engine::Vector3 pos);
    void BarricadeAction(engine::Ref<engine::Transform> pos);
    void slowMotion(float value);

  private:
    void SetPathObject(int index, bool active);
    void AllViewCamsOff();
    void ShowActionCam();
};
