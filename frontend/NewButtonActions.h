#pragma once
// Button dispatcher of the coin store panel: controls pass a button name.
#include "engine/core/Component.h"

#include <string>

/// Store panel buttons.
class NewButtonActions : public engine::Behaviour {
  public:
    /// "FreeCoins": asks the hub for a cash video; "DoubleCoins": only logs.
    void ButtonActions(std::string clickedbutton);
    /// The free-cash button: +500 coins.
    void FreeCashReward();
};
