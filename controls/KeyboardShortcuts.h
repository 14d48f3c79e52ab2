#pragma once
// Desktop keys and gamepad buttons for the level HUD's controls (which key does what is
// InputBindings': the player may change the keys in the settings; below, the defaults). Each key
// acts on the on-screen control exactly as a finger would, so every binding, sound, log line and
// prompt of that control runs the same way:
//
//   W / Up, S / Down  throttle up / down while held: steps the throttle slider's value (its
//                     change bindings run); in DriveView, where the slider is hidden, the keys
//                     hold the cab's throttle lever above or below its anchor as a dragging
//                     finger does (`speed` degrees per frame, brake released on the grab). A
//                     level without a lever gets the throttle stepped at the lever's default rate.
//   Space, H          brake and horn, held: a simulated pointer goes down on the button at key
//                     down and lifts at key up (pointer-down/up and click bindings run). In
//                     DriveView Space also presses the cab's brake handle (`Break3D.Press`,
//                     which closes the cab's brake tip), beside the button where a station
//                     approach keeps it shown.
//   D, C              door and camera buttons: a tap (down, up, click).
//   P / Escape        a tap on the pause button, or on the pause panel's resume button while
//                     the game is paused. Escape is also the device's back key; other listeners
//                     of the back key (the plug-in layer's exit prompt) still see it.
//   F1 / ?            shows or hides the key list (HelpOverlay).
//   Q / Left, E / Right  the junction's turn controls, held: where the on-screen turn slider is
//                     shown, a simulated pointer presses it at key down and holds its thumb at
//                     that end (the branch is asked for while held, as with a finger) and lifts
//                     at key up; in the driver's seat, where the slider is hidden, a press
//                     throws the cab's turn lever to that side (it stays thrown until the reset
//                     past the points, as a flick leaves it).
//
// A key does nothing when a tap could not reach its control: the control's object is inactive
// (UIControlles hidden, door button not offered, camera button locked), the control is not
// interactable, or another UI element takes the tap at its centre (the pause panel covers the
// HUD while paused). Every key release also counts as a pointer lift for the cab's brake
// handles (`Break3D`), which release the brake on any lift.
//
// Lives on the level's "GameManager" object beside `TrainController`. Control references left
// empty are found at Start through the level controller (its `AccelSlider`, `DoorButton`,
// `CamButton`, and the children "BrakeButton" of `UIControlles`, "HornButton" and
// "PauseButton" of `HUD`, "ResumeButton" of `PausePanel`).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"

#include <span>

namespace engine {
class Slider;
}
class AccelLiver;
class HelpOverlay;
class TurnLiver;
class TurnSlider;
class TrainController;

class KeyboardShortcuts : public engine::Behaviour {
  public:
    /// One row of the key list: the keys as the player reads them and what they do.
    struct Binding {
        const char* keys;
        const char* action;
    };
    /// The key list, in the order the help panel shows it, the actions in the player's
    /// language (static storage, valid until the next call).
    static std::span<const Binding> Bindings();

    // ---- designer-set (empty: found through the level controller at Start) ----
    engine::Ref<TrainController> controller;
    engine::Ref<engine::Slider> throttleSlider;
    engine::Ref<engine::GameObject> brakeButton;
    engine::Ref<engine::GameObject> hornButton;
    engine::Ref<engine::GameObject> doorButton;
    engine::Ref<engine::GameObject> camButton;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> resumeButton;
    engine::Ref<TurnSlider> turnSlider; ///< default: the TurnSlider below `UIControlles`
    engine::Ref<HelpOverlay> help;      ///< default: the HelpOverlay on the same object
    float sliderSpeed = 0.6f;           ///< slider value per second of real time while held
    float leverlessStep = 0.0025f;      ///< throttle per frame in DriveView when there is no lever

    // ---- run time ----
    bool brakeHeld = false;   ///< the brake key holds the brake button down
    bool hornHeld = false;    ///< the horn key holds the horn button down
    bool brakeWanted = false; ///< the brake action was held last frame
    bool hornWanted = false;  ///< the horn action was held last frame
    int throttleKeys = 0;     ///< +1 up, -1 down, 0 no throttle key acting
    int throttleMode = 0;     ///< 0 none, 1 slider, 2 cab lever, 3 stepping Accel (no lever)
    int turnHeld = 0;         ///< -1 / +1: a turn key holds the turn slider to that side
    int turnWanted = 0;       ///< the turn keys' side last frame (-1, 0, +1)

    void OnEnable() override;
    void Start() override;
    void Update() override;
    /// Lifts whatever a key still holds (the object going away must not leave a control down).
    void OnDisable() override;

    /// Shows or hides the key list (F1 / ?).
    void ToggleHelp();
    /// Return: taps the close button of an open prompt, or the next button of a multi-page one.
    void ConfirmPrompt();
    /// Space in the driver's seat: a press on the cab's brake handle; false when there is none.
    bool PressCabBrake();

    /// Simulated pointer ids (the event system keeps ids from 100 apart from fingers).
    static constexpr int kBrakePointer = 100;
    static constexpr int kHornPointer = 101;
    static constexpr int kTapPointer = 102;
    static constexpr int kTurnPointer = 103;

  private:
    void FindControls();
    TrainController* Controller();
    void Tap(engine::GameObject* target);
    bool Hold(engine::GameObject* target, int pointerId);
    void Lift(int pointerId);
    void BeginThrottle(int dir);
    void StepThrottle();
    /// Lets go of the throttle control (a pointer lift unless `lift` is false).
    void StopThrottle(bool lift = true);
    AccelLiver* Lever();
    engine::Ref<AccelLiver> lever_;
    /// A turn key went down (`side` -1 / +1) or both are up (0).
    void Turn(int side);
    void ReleaseTurn();
};
