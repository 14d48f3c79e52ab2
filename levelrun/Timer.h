#pragma once
// The level countdown, on the "GameManager" object beside the level controller. It counts the
// level's time down on scaled game time every frame, refreshes the HUD text every 0.2 s and
// fails the level (TimeOut) when the time is up.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class Timer : public engine::Behaviour {
  public:
    float timeLeft = 0;             ///< seconds left
    bool stop = true;               ///< true until the countdown starts, and once it has run out
    float minutes = 0;              ///< whole minutes left
    float seconds = 0;              ///< seconds past the minutes, capped at 59
    engine::Ref<engine::Text> text; ///< the countdown text (the controller's TimerText)

    void OnEnable() override;
    void Update() override; ///< one countdown step
    /// Starts counting down from `from` seconds.
    void startTimer(float from);

  private:
    bool started_ = false; // a countdown that never started cannot run out
    void Step();
    engine::Routine Display();
};
