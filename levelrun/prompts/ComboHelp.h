#pragma once
// A multi-page prompt. "StartHelp" shows page `CurHelp`, hides the swipe and throttle
// prompts and freezes the game (time scale 0); each `ShowNext` (the next button) moves to the
// following page, and on the last page resumes the game (time scale 1) and hides the prompt.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

class ComboHelp : public engine::Behaviour {
  public:
    int CurHelp = 0;                                       ///< the page shown
    std::vector<engine::Ref<engine::GameObject>> AllHelps; ///< the pages, in order

    void StartHelp();
    void ShowNext();
};
