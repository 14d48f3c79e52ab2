#pragma once
// The in-game star-rating panel: five stars (a selection only grows), the rate button for 4
// or 5 stars (this game's store page) or the thank-you button for fewer; either marks the game
// rated (isRated in the game data) and reports "Star_Rating" to analytics. RatePopHandler
// shows the panel once, where the base document asks for it after level 3, until rated.
#include "engine/core/Component.h"

#include <vector>

class RatePopUp_Trelvo : public engine::Behaviour {
  public:
    static inline engine::Ref<RatePopUp_Trelvo> Instance;
    int selectedStars = 0;
    /// The five stars; each star's first child is its filled image.
    std::vector<engine::Ref<engine::GameObject>> Stars;
    engine::Ref<engine::GameObject> RateButton, ThankYouButton;

    void Awake() override;
    void OnEnable() override;
    /// A tap on star `n` (0-4).
    void OnClickRate(int n);
    /// `obj` = the panel to hide (this panel when none is given).
    void RateButtonClicked(engine::Ref<engine::GameObject> obj);
    void ThankYouButtonClicked(engine::Ref<engine::GameObject> obj);
};

class RatePopHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<RatePopHandler> Instance;
    engine::Ref<engine::GameObject> RatePopObj;

    void Awake() override;
    void OnEnable() override;
    void ShowRatePopUp(int levelNumber);
};
