#pragma once
// The free gift countdown: a ten-minute count that runs across every scene and raises
// `FreeGiftWon` each time it reaches 0:00, then counts the next ten minutes at once. The level
// map offers the gift while the flag is up; opening it calls StartCounter().
//
// Lifetime: lives on an object that survives scene loads; a second copy brought by a later
// scene destroys its own object when it starts. The tick runs on scaled game time, so it stands
// still while the time scale is 0.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class ScreenText;
}

/// Ten-minute free-gift countdown (one live instance at a time).
class FreeGiftCountDown : public engine::Behaviour {
  public:
    /// Screen text showing the remaining time ("9:59"); may be unset.
    engine::Ref<engine::ScreenText> TimerGui;
    /// Whole minutes left; the first value is scene content and must describe a positive time.
    float Minutes = 10.0f;
    /// Seconds left within the minute, 0 to 60.
    float Seconds = 0.0f;
    /// The tick continues while true.
    bool CanCount = false;

    /// A gift is waiting to be opened (raised at 0:00, lowered by StartCounter()).
    static bool FreeGiftWon;
    /// The live countdown; reads as absent before the first one starts.
    static engine::Ref<FreeGiftCountDown> instance;

    void Start() override;

    /// Restarts the count at 10:00 with no gift waiting; starts the tick if none runs.
    void StartCounter();
    /// Sets the count to 0:00 and stops the tick at its next step.
    void StopCounter();
    /// Sets the count to 0:00 without ending the tick.
    void StopTimer();
    /// Places the timer text at the viewport position (0.76, 0.7).
    void SetTimePos();
    void ShowPopUp();
    void HidePopUp();
    /// One second of the count: updates the text and releases the gift at 0:00.
    void CountDown();
    /// The stepwise tick: one CountDown() per second of game time while CanCount.
    engine::Routine Tick();

  private:
    engine::RoutineHandle tick_;
};
