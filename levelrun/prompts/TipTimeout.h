#pragma once
// On a tip that does not hold the game and has no button (the look-around tip): the tip goes
// once the player has done what it says (a finger or the mouse dragged across the screen) or
// after `Seconds` of game time on screen, so it never stays for the rest of the level under
// the tips and arrows that come later.
#include "engine/core/Component.h"

class TipTimeout : public engine::Behaviour {
  public:
    float Seconds = 8;  ///< game seconds the tip stays at most (designer-set)
    float shownFor = 0; ///< game seconds since the tip was last shown (run time)

    void OnEnable() override;
    void Update() override;
};
