#pragma once
// The autopilot's direct uses of controls (a slider set, a pointer pressed or released on an
// object, a button clicked, a message sent), done in one place so that a replay recording
// keeps them beside the touches and keys it records (app/Replay.h).
namespace engine {
class GameObject;
class Slider;
class Button;
} // namespace engine

namespace autopilot {

/// One direct use of a control, as a recorder sees it. `target` is valid for the call only.
struct HandAction {
    char kind = 0; ///< 's' slider value, 'P' press, 'R' release, 'c' click, 'M' message,
                   ///< 'B' message with a boolean argument
    engine::GameObject* target = nullptr; ///< 's', 'P', 'c', 'M'
    float value = 0;                      ///< 's'
    int pointer = 0;                      ///< 'P', 'R'
    const char* method = nullptr;         ///< 'M', 'B'
    bool flag = false;                    ///< 'B'
};

/// Each applies its action at once and first hands it to the recorder, when one is set.
struct AutopilotHands {
    static void SetSliderValue(engine::Slider* slider, float value);
    static void Press(engine::GameObject* target, int pointerId);
    static void Release(int pointerId);
    static void Click(engine::Button* button);
    static void Send(engine::GameObject* target, const char* method);
    /// A message with a boolean argument (`turnLeft` true or false).
    static void Send(engine::GameObject* target, const char* method, bool flag);

    /// Receives every action before it is applied (main thread); null to stop.
    using Recorder = void (*)(const HandAction& action);
    static void SetRecorder(Recorder fn);
};

} // namespace autopilot
