#pragma once
// Base of the interactive controls (Button, Slider, Toggle, Dropdown): whether the player can
// use it, its pointer state and the colour transition it applies to its target graphic.
#include "engine/core/Component.h"

namespace engine {

class Graphic;

/// The state a control shows.
enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };
/// How a control shows its state.
enum class SelectableTransition { None = 0, ColorTint = 1 };

/// Base of the interactive controls.
class Selectable : public Behaviour {
  public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    /// Graphic tinted by the transition (default: the first graphic on the same object).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    /// Enabled, on an active object, interactable, and no CanvasGroup above forbids it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }
    /// Drags start at once instead of after the event system's drag threshold.
    virtual bool startsDragImmediately() const { return false; }
    /// Acts as a tap on the control would (Button: its click; Toggle: flip; Dropdown: open or
    /// close). Nothing happens unless the control is interactable and active.
    virtual void Press() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(int pointerId, Vector2 pos) override;
    void OnPointerUp(int pointerId, Vector2 pos) override;
    void OnPointerEnter(int pointerId) override;
    void OnPointerExit(int pointerId) override;

  protected:
    void ApplyTransition();

  private:
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    int downPointer_ = -1;
    SelectionState shown_ = SelectionState::Normal;
    bool shownValid_ = false;
};

} // namespace engine
