#pragma once
// On a prompt panel: `Close` (bound to the panel's close button) resumes the game (time
// scale 1) and hides the panel.
#include "engine/core/Component.h"

class HelpPop : public engine::Behaviour {
  public:
    void Close();
};
