#pragma once
// The cross-promotion icon of a menu screen: a random promoted app that is not installed
// (its icon "/AD" + k + "_I.png", k = its index in the game data's list) on a button that
// opens the slider at that app's page. Shown only when the icons on disk belong to the
// document's current set (online, slider enabled) or when any icons are on disk (offline or
// disabled).
#include "engine/core/Component.h"

#include <string>
#include <vector>

class SliderMenuAdHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<SliderMenuAdHandler> Instance;
    engine::Ref<engine::GameObject> SliderMenuAd;
    /// The icon button (its parent is shown with it).
    engine::Ref<engine::GameObject> SliderMenuAdIcon;
    int iconIndex = 0;
    std::vector<std::string> pkgs;

    void Awake() override;
    void OnEnable() override;
    void ShowMenuAdIcon();
    void ShowMenuAdSlider();
    void OnIconClick();
    void OnSliderAdClose();

  private:
    bool Ready();
    void ShowIcon();
};
