#include "controls/KeyboardShortcuts.h"

#include "controls/AccelLiver.h"
#include "controls/Break3D.h"
#include "controls/HelpOverlay.h"
#include "controls/InputBindings.h"
#include "controls/TurnLiver.h"
#include "controls/TurnSlider.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIDrawList.h"
#include "levelrun/StripMap.h"
#include "levelrun/TrainController.h"
#include "levelrun/prompts/OpenPromptButton.h"

#include <array>
#include <string>

using namespace engine;

namespace {

enum Mode { kNone = 0, kSlider = 1, kLever = 2, kLeverless = 3 };

// The lever turns while the finger is more than 2 % of the screen height off its anchor; a
// held key keeps it just past that.
constexpr float kLeverOffset = 0.03f;

bool SelfOrBelow(const GameObject* hit, const GameObject* target) {
    for (const GameObject* g = hit; g; g = g->parentObject())
        if (g == target) return true;
    return false;
}

// A tap at the control's centre would reach it: it is shown, every control on it can be used,
// and the topmost UI element there is the control or a part of it (not a panel over it).
bool Reachable(GameObject* target) {
    if (!target || !target->activeInHierarchy()) return false;
    for (auto& c : target->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !s->IsInteractable()) return false;
    RectTransform* rt = target->GetComponent<RectTransform>();
    if (!rt) return false;
    UIDrawList::Rebuild(); // this moment's UI: earlier keys of this frame may have changed it
    return SelfOrBelow(EventSystem::RaycastUI(rt->ScreenCenter()), target);
}

GameObject* Child(const Ref<GameObject>& parent, std::string_view name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

bool Paused(const TrainController* tc) {
    return tc && tc->PausePanel && tc->PausePanel->activeInHierarchy();
}

} // namespace

std::span<const KeyboardShortcuts::Binding> KeyboardShortcuts::Bindings() {
    // Rebuilt at each call (the list is built when it is shown): the player's keys, or the
    // gamepad's buttons while a pad is connected.
    static std::array<std::string, InputBindings::kCount> keys, actions;
    static std::array<Binding, InputBindings::kCount> rows;
    const bool pad = Input::padConnected();
    for (int i = 0; i < InputBindings::kCount; ++i) {
        const auto a = static_cast<DriveAction>(i);
        keys[i] = pad ? InputBindings::PadText(a) : InputBindings::KeysText(a);
        actions[i] = InputBindings::LocalLabel(a);
        rows[i] = {keys[i].c_str(), actions[i].c_str()};
    }
    return rows;
}

TrainController* KeyboardShortcuts::Controller() {
    if (!controller) {
        TrainController* tc = GetComponent<TrainController>();
        controller = Ref<TrainController>(tc ? tc : TrainController::instance.live());
    }
    return controller.live();
}

void KeyboardShortcuts::FindControls() {
    TrainController* tc = Controller();
    if (!help) help = Ref<HelpOverlay>(GetComponent<HelpOverlay>());
    if (!tc) return;
    if (!throttleSlider) throttleSlider = tc->AccelSlider;
    if (!doorButton) doorButton = tc->DoorButton;
    if (!camButton) camButton = tc->CamButton;
    if (!brakeButton) brakeButton = Ref<GameObject>(Child(tc->UIControlles, "BrakeButton"));
    if (!hornButton) hornButton = Ref<GameObject>(Child(tc->HUD, "HornButton"));
    if (!pauseButton) pauseButton = Ref<GameObject>(Child(tc->HUD, "PauseButton"));
    if (!resumeButton) resumeButton = Ref<GameObject>(Child(tc->PausePanel, "ResumeButton"));
    if (!turnSlider)
        if (GameObject* g = Child(tc->UIControlles, "TurnSlider"))
            turnSlider = Ref<TurnSlider>(g->GetComponent<TurnSlider>());
}

void KeyboardShortcuts::OnEnable() {
    PadNavigation::suspended = true; // the pad drives the train here, not a menu focus
}

void KeyboardShortcuts::Start() {
    InputBindings::Reload(); // the settings may have changed since the last level
    FindControls();
}

void KeyboardShortcuts::Tap(GameObject* target) {
    if (!Reachable(target)) return;
    EventSystem::SimulatePress(target, kTapPointer);
    Lift(kTapPointer);
}

bool KeyboardShortcuts::Hold(GameObject* target, int pointerId) {
    if (!Reachable(target)) return false;
    EventSystem::SimulatePress(target, pointerId);
    return true;
}

void KeyboardShortcuts::Lift(int pointerId) {
    EventSystem::SimulateRelease(pointerId);
    // The cab's brake handles release the brake on the lift of any pointer, wherever it is.
    for (Break3D* b : FindObjectsOfType<Break3D>()) {
        if (!b->isActiveAndEnabled()) continue;
        TrainController::mouseOverUI = false;
        if (TrainController* tc = b->Controller.live()) tc->Breaking = false;
        if (Animator* a = b->Anim.live()) a->SetBool("Breaking", false);
    }
}

AccelLiver* KeyboardShortcuts::Lever() {
    AccelLiver* l = lever_.live();
    if (!l || !l->isActiveAndEnabled()) {
        // The lever rides on the train now on the track; a save-point restart brings a new one.
        l = FindObjectOfType<AccelLiver>();
        lever_ = Ref<AccelLiver>(l);
    }
    return l;
}

void KeyboardShortcuts::BeginThrottle(int dir) {
    StopThrottle();
    throttleKeys = dir; // kept even when nothing can be held, so the press is tried only once
    TrainController* tc = Controller();
    if (!tc) return;
    if (tc->CurCamView != CamView::DriveView) {
        if (throttleSlider && Reachable(throttleSlider->gameObject())) throttleMode = kSlider;
    } else if (!Paused(tc)) {
        throttleMode = kLeverless;
        if (tc->Breaking) tc->Breaking = false; // taking hold releases the brake
        if (AccelLiver* l = Lever(); l && AccelLiver::enabled) {
            // Take hold as a press on the lever does: it releases the brake.
            throttleMode = kLever;
            l->dragging = true;
            l->direction = 0;
            TrainController::mouseOverUI = true;
        }
    }
}

void KeyboardShortcuts::StepThrottle() {
    TrainController* tc = Controller();
    if (!tc || throttleMode == kNone) return;
    const float dir = static_cast<float>(throttleKeys);
    switch (throttleMode) {
    case kSlider: {
        Slider* s = throttleSlider.live();
        // The slider went away under the key (DriveView, a stop): the finger has nothing to hold.
        if (!s || !s->IsInteractable()) return StopThrottle();
        const float step = sliderSpeed * (s->maxValue - s->minValue) * Time::unscaledDeltaTime();
        s->SetValue(s->value + dir * step);
        break;
    }
    case kLever: {
        AccelLiver* l = lever_.live();
        // Dropped (a brake applied at a station arrival lets go of it, as it does a finger) or
        // gone: the key holds nothing until pressed again.
        if (!l || !l->isActiveAndEnabled() || !AccelLiver::enabled || !l->dragging || Paused(tc))
            return StopThrottle();
        // Held above (below) the anchor: the lever's own update turns it and writes Accel.
        l->direction = dir * kLeverOffset;
        break;
    }
    case kLeverless:
        if (tc->CurCamView != CamView::DriveView || tc->Breaking || Paused(tc))
            return StopThrottle();
        tc->Accel = Mathf::Clamp01(tc->Accel + dir * leverlessStep);
        break;
    default:
        break;
    }
}

void KeyboardShortcuts::StopThrottle(bool lift) {
    const int mode = throttleMode;
    throttleMode = kNone;
    if (mode == kLever) {
        if (AccelLiver* l = lever_.live()) {
            l->dragging = false;
            l->direction = 0;
        }
        TrainController::mouseOverUI = false;
    }
    if (mode != kNone && lift) Lift(kTapPointer);
}

bool KeyboardShortcuts::PressCabBrake() {
    // In the driver's seat the on-screen brake is hidden: the key pulls the cab's handle, and
    // its release (a lift) lets go as a finger's does.
    TrainController* tc = Controller();
    if (!tc || tc->CurCamView != CamView::DriveView || Paused(tc)) return false;
    for (Break3D* b : FindObjectsOfType<Break3D>())
        if (b->isActiveAndEnabled()) {
            b->Press();
            return true;
        }
    return false;
}

void KeyboardShortcuts::ReleaseTurn() {
    if (turnHeld == 0) return;
    turnHeld = 0;
    if (TurnSlider* ts = turnSlider.live()) ts->HoldToward(0);
    EventSystem::SimulateRelease(kTurnPointer);
}

void KeyboardShortcuts::Turn(int side) {
    ReleaseTurn();
    TrainController* tc = Controller();
    if (side == 0 || !tc || Paused(tc)) return;
    TurnSlider* ts = turnSlider.live();
    if (ts && Hold(ts->gameObject(), kTurnPointer)) {
        turnHeld = side;
        ts->HoldToward(side);
        return;
    }
    // The driver's seat hides the slider: the key throws the cab's lever, which stays thrown.
    if (tc->CurCamView != CamView::DriveView) return;
    for (TurnLiver* l : FindObjectsOfType<TurnLiver>())
        if (l->isActiveAndEnabled()) return l->Throw(side);
}

void KeyboardShortcuts::ConfirmPrompt() {
    if (GameObject* b = OpenPromptButton()) return Tap(b);
    // The save-point panel (an overshoot): its first button.
    if (TrainController* tc = Controller()) Tap(Child(tc->SavePannel, "StartButton"));
}

void KeyboardShortcuts::ToggleHelp() {
    if (!help) help = Ref<HelpOverlay>(GetComponent<HelpOverlay>());
    if (HelpOverlay* h = help.live()) h->Toggle();
}

void KeyboardShortcuts::Update() {
    using B = InputBindings;
    using A = DriveAction;
    if (B::Down(A::Help)) ToggleHelp();
    // The pad's A both confirms a tip and works the doors: an open tip takes it.
    const bool padA = Input::GetPadButtonDown(PadButton::A);
    const bool promptOpen = padA && Reachable(OpenPromptButton());
    if (B::Down(A::Confirm)) ConfirmPrompt();

    // Pause first: a resume in this frame lets the other keys of the frame act.
    if (B::Down(A::Pause)) {
        if (Reachable(resumeButton.live()))
            Tap(resumeButton.live());
        else
            Tap(pauseButton.live());
    }

    // Held actions follow the held state (a key, a pad button or a trigger past half way).
    const bool brake = B::Held(A::Brake);
    if (brake && !brakeWanted) {
        // In the driver's seat the key is also the cab's handle, as the cab's brake tip says,
        // even where a station approach keeps the on-screen brake shown beside it: otherwise
        // that tip, opened before the approach, stays up for the rest of the level.
        const bool button = Hold(brakeButton.live(), kBrakePointer);
        const bool handle = PressCabBrake();
        brakeHeld = button || handle;
    }
    if (!brake && brakeHeld) {
        brakeHeld = false;
        Lift(kBrakePointer);
    }
    brakeWanted = brake;
    const bool horn = B::Held(A::Horn);
    if (horn && !hornWanted) hornHeld = Hold(hornButton.live(), kHornPointer);
    if (!horn && hornHeld) {
        hornHeld = false;
        Lift(kHornPointer);
    }
    hornWanted = horn;

    if (B::Down(A::Doors) && !promptOpen) Tap(doorButton.live());
    if (B::Down(A::Camera)) Tap(camButton.live());
    if (B::Down(A::Map))
        if (StripMap* map = GetComponent<StripMap>()) map->Toggle();

    const bool left = B::Held(A::TurnLeft);
    const bool right = B::Held(A::TurnRight);
    const int turn = left == right ? 0 : (left ? -1 : 1);
    if (turn != turnWanted) Turn(turn);
    turnWanted = turn;
    // The slider went away under the key (the junction passed, the view changed): let go.
    if (turnHeld != 0 && !(turnSlider && turnSlider->gameObject()->activeInHierarchy()))
        ReleaseTurn();

    const bool up = B::Held(A::ThrottleUp);
    const bool down = B::Held(A::ThrottleDown);
    const int want = up == down ? 0 : (up ? 1 : -1);
    if (want != throttleKeys) {
        StopThrottle();
        throttleKeys = 0;
        if (want != 0) BeginThrottle(want);
    }
    StepThrottle();
}

void KeyboardShortcuts::OnDisable() {
    PadNavigation::suspended = false;
    // Only the pointers: the cab may be going away with the level.
    if (brakeHeld) EventSystem::SimulateRelease(kBrakePointer);
    if (hornHeld) EventSystem::SimulateRelease(kHornPointer);
    brakeHeld = hornHeld = false;
    if (turnHeld != 0) {
        turnHeld = 0;
        EventSystem::SimulateRelease(kTurnPointer);
    }
    turnWanted = 0;
    StopThrottle(false);
    throttleKeys = 0;
}

ENGINE_REGISTER_TYPE(KeyboardShortcuts, engine::Behaviour) {
    type.field("controller", &KeyboardShortcuts::controller)
        .field("throttleSlider", &KeyboardShortcuts::throttleSlider)
        .field("brakeButton", &KeyboardShortcuts::brakeButton)
        .field("hornButton", &KeyboardShortcuts::hornButton)
        .field("doorButton", &KeyboardShortcuts::doorButton)
        .field("camButton", &KeyboardShortcuts::camButton)
        .field("pauseButton", &KeyboardShortcuts::pauseButton)
        .field("resumeButton", &KeyboardShortcuts::resumeButton)
        .field("turnSlider", &KeyboardShortcuts::turnSlider)
        .field("help", &KeyboardShortcuts::help)
        .field("sliderSpeed", &KeyboardShortcuts::sliderSpeed)
        .field("leverlessStep", &KeyboardShortcuts::leverlessStep)
        .field("brakeHeld", &KeyboardShortcuts::brakeHeld)
        .field("hornHeld", &KeyboardShortcuts::hornHeld)
        .field("throttleKeys", &KeyboardShortcuts::throttleKeys)
        .field("throttleMode", &KeyboardShortcuts::throttleMode)
        .field("turnHeld", &KeyboardShortcuts::turnHeld)
        .method("ToggleHelp", &KeyboardShortcuts::ToggleHelp);
}
