/*
 * Takes frame time off a level's seconds and loads "LevelFail" when none are left. startTimer arms
 * the count, Step does the arithmetic, and the Display coroutine writes the result until `stop` is
 * set. TrainController::Awake starts it once the level's total time is known.
 */
#include "levelrun/Timer.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "levelrun/NumberText.h"
#include "levelrun/TrainController.h"

#include <algorithm>
#include <cmath>

namespace {
// A controller on the same object comes before the live singleton.
engine::Ref<engine::Text> ControllerText(const Timer& t) {
    TrainController* c = t.GetComponent<TrainController>();
    if (!c) c = TrainController::instance.live();
    return c ? c->TimerText : engine::Ref<engine::Text>();
}
} // namespace

void Timer::OnEnable() {
    text = ControllerText(*this);
}

void Timer::startTimer(float from) {
    timeLeft = from;
    stop = false;
    started_ = true;
    // Stepping first fills `minutes` and `seconds` before Display reads them.
    Step();
    StartCoroutine(Display());
}

void Timer::Update() {
    Step();
}

void Timer::Step() {
    if (!stop) {
        timeLeft -= engine::Time::deltaTime();
        // 125.5 s gives 2 minutes and 5.5 seconds; just below 0 the floor gives -1, which ends the
        // count.
        minutes = std::floor(timeLeft / 60.0f);
        seconds = std::min(std::fmod(timeLeft, 60.0f), 59.0f);
        if (minutes < 0) {
            stop = true;
            minutes = 0;
            seconds = 0;
        }
    }
    if (started_ && timeLeft <= 0) {
        if (TrainController* c = TrainController::instance.live()) {
            c->State = Gamestate::LevelFailed;
            c->failTyepe = FailType::TimeOut;
        }
        engine::SceneManager::LoadScene("LevelFail");
    }
}

engine::Routine Timer::Display() {
    while (!stop) {
        // OnEnable may have found no text, so look again until there is one.
        if (!text) text = ControllerText(*this);
        if (text) text->text = NumberText::MinutesSeconds(minutes, seconds);
        co_await engine::WaitForSeconds(0.2f);
    }
}

ENGINE_REGISTER_TYPE(Timer, engine::Behaviour) {
    type.field("timeLeft", &Timer::timeLeft)
        .field("stop", &Timer::stop)
        .field("minutes", &Timer::minutes)
        .field("seconds", &Timer::seconds)
        .field("text", &Timer::text);
    type.method("startTimer", &Timer::startTimer);
}
