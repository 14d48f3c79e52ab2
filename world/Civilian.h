#pragma once
// A pedestrian standing in one animated pose: its animator's "CurAnim" is set to initAnim
// when it starts.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

/// Standing pedestrian (see file comment).
class Civilian : public engine::Behaviour {
  public:
    /// The object's animator, taken when it starts (absent when the object has none).
    engine::Ref<engine::Animator> Anim;
    /// The animation state to play.
    int initAnim = 0;

    void Start() override;
};
