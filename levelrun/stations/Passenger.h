#pragma once
// A boarding figure travelling with the train as its child. "Reposition" puts it back in its
// start pose beside the train; "StepIn" walks it into the train along the children of
// `PathGroup` (10 s after a 0.6 s pause) and shows the close-door button 2 s later; "StepOut"
// shows it at the first alighting way point and walks it out along the children of
// `outPathGroup` (12 s after `StepoutDelay` s). At the end of a walk the figure hides.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <vector>

class Passenger : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> PathGroup;                ///< parent of the boarding way points
    engine::Ref<engine::Transform> outPathGroup;             ///< parent of the alighting way points
    std::vector<engine::Ref<engine::Transform>> Path;        ///< children of PathGroup
    std::vector<engine::Ref<engine::Transform>> stepOutPath; ///< children of outPathGroup
    engine::Vector3 initPosition;                            ///< local position at creation
    engine::Vector3 initRotaion;                             ///< local Euler angles at creation
    engine::Ref<engine::GameObject> Child; ///< the visible figure, with its animator
    float StepoutDelay = 1;                ///< seconds before the walk out starts
    engine::Ref<engine::Animator> Anim;    ///< Child's animator: int "CurAnim", trigger "Transit"

    void Awake() override;
    void StepIn();
    void StepOut();
    void Reposition();
    void HideChild();
    /// The close-door button: sets the controller's DoorCanbeClosed and shows the button.
    void showClose();
    void triggerAnim();

  private:
    void Walk(int curAnim);
    void MoveAlong(const std::vector<engine::Ref<engine::Transform>>& path, float time,
                   float delay);
};
