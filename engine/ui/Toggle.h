#pragma once
// An on/off switch: a click flips isOn, shows or hides its check graphic and runs
// onValueChanged with the new state. The registered field "isOn" goes through SetIsOn.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

/// An on/off switch (see the file comment).
class Toggle : public Selectable {
  public:
    bool isOn = false;
    /// Shown (enabled) while on.
    Ref<Graphic> graphic;
    UIEvent onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    /// Flips the state as a tap would.
    void Press() override;

    void OnEnable() override;
    void Start() override;
    void OnPointerClick(int pointerId) override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();
};

} // namespace engine
