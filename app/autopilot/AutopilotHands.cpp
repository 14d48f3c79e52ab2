/*
 * Applies slider, pointer, click and message actions straight to their targets, passing each
 * through Tell to one shared recorder. Methods that take a target return on null before Tell, so a
 * call that does nothing leaves no record.
 */
#include "app/autopilot/AutopilotHands.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"

namespace autopilot {

namespace {
AutopilotHands::Recorder gRecorder = nullptr;
// Callers pass only what their kind uses; the defaults fill the rest.
void Tell(char kind, engine::GameObject* target, float value = 0, int pointer = 0,
          const char* method = nullptr, bool flag = false) {
    if (!gRecorder) return;
    HandAction a;
    a.kind = kind;
    a.target = target;
    a.value = value;
    a.pointer = pointer;
    a.method = method;
    a.flag = flag;
    gRecorder(a);
}
} // namespace

void AutopilotHands::SetRecorder(Recorder fn) {
    gRecorder = fn;
}

void AutopilotHands::SetSliderValue(engine::Slider* slider, float value) {
    if (!slider) return;
    Tell('s', slider->gameObject(), value);
    slider->SetValue(value);
}

void AutopilotHands::Press(engine::GameObject* target, int pointerId) {
    if (!target) return;
    Tell('P', target, 0, pointerId);
    engine::EventSystem::SimulatePress(target, pointerId);
}

// Has no target to check, so it is recorded every time; pointerId alone ties it to an earlier
// Press.
void AutopilotHands::Release(int pointerId) {
    Tell('R', nullptr, 0, pointerId);
    engine::EventSystem::SimulateRelease(pointerId);
}

void AutopilotHands::Click(engine::Button* button) {
    if (!button) return;
    Tell('c', button->gameObject());
    // Runs the click handlers directly, with no simulated press or release.
    button->onClick.Invoke(button);
}

void AutopilotHands::Send(engine::GameObject* target, const char* method) {
    if (!target) return;
    Tell('M', target, 0, 0, method);
    target->SendMessage(method);
}

} // namespace autopilot

namespace autopilot {

// Kind 'B' lets a recorder tell a false argument from the no-argument 'M', whose flag is also
// false.
void AutopilotHands::Send(engine::GameObject* target, const char* method, bool flag) {
    if (!target) return;
    Tell('B', target, 0, 0, method, flag);
    target->SendMessage(method, engine::Value(flag));
}

} // namespace autopilot
