#pragma once
// On every on-screen control that should keep the look-around cameras still: a pointer on the
// control sets the level controller's static `mouseOverUI`; leaving or lifting clears it.
#include "engine/core/Component.h"

class CheckMouseOverUI : public engine::Behaviour {
  public:
    void OnPointerEnter(int pointerId) override;
    void OnPointerExit(int pointerId) override;
    void OnPointerUp(int pointerId, engine::Vector2 pos) override;
};
