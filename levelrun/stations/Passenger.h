#pragma once
// A boarding figure travelling with the train: it stands on the platform after "Reposition",
// walks in along its path on "StepIn", and walks out at the final station on "StepOut".
// Door: a train door whose animator opens and closes on "OpenDoor" / "CloseDoor".
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <vector>

class Passenger : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> PathGroup;
    engine::Ref<engine::Transform> outPathGroup;
    std::vector<engine::Ref<engine::Transform>> Path;
    std::vector<engine::Ref<engine::Transform>> stepOutPath;
    engine::Vector3 initPosition;
    engine::Vector3 initRotaion;
    engine::Ref<engine::GameObject> Child;
    float StepoutDelay = 1;
    engine::Ref<engine::Animator> Anim;

    void Awake() override;
    void StepIn();
    void StepOut();
    void Reposition();
    void HideChild();
    void showClose();
    void triggerAnim();

private:
    void Walk(int curAnim);
    void MoveAlong(const std::vector<engine::Ref<engine::Transform>>& path, float time, float delay);
};

class Door : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> Anim;
    void Awake() override;
    void OpenDoor();
    void CloseDoor();
};
