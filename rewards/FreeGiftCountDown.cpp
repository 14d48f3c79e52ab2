/*
 * Runs the free gift countdown as one coroutine on a single object that outlives its scene. Tick
 * waits a second and calls CountDown, which borrows from the minutes, updates the text and, at
 * 0:00, raises `FreeGiftWon` and sets the next ten minutes. The other methods only change the
 * shared fields, which Tick picks up at its next step.
 */
#include "rewards/FreeGiftCountDown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScreenText.h"

#include <charconv>
#include <string>

using namespace engine;

bool FreeGiftCountDown::FreeGiftWon = false;
Ref<FreeGiftCountDown> FreeGiftCountDown::instance;

namespace {
// Whole numbers print without decimals ("9", "0"); a fractional scene value keeps its digits.
void AppendNumber(std::string& out, float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
} // namespace

void FreeGiftCountDown::Start() {
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    CanCount = true;
    tick_ = StartCoroutine(Tick());
}

Routine FreeGiftCountDown::Tick() {
    for (;;) {
        if (!CanCount) {
            Log::Info("Nocount");
            co_return;
        }
        co_await WaitForSeconds(1.0f);
        CountDown();
    }
}

void FreeGiftCountDown::CountDown() {
    // Borrows a minute before the second is taken off, so 10:00 becomes 9:60 and then shows as
    // "9:59".
    if (Seconds <= 0) {
        Log::Info("Min");
        Minutes -= 1;
        Seconds = 60;
    }
    // After StopTimer the borrow leaves -1 minutes and 60 seconds, so neither this block nor the
    // next one runs: no gift is raised, and the count stands until StartCounter.
    if (Minutes >= 0) {
        Seconds -= 1;
        if (TimerGui) {
            std::string t;
            AppendNumber(t, Minutes);
            t += Seconds < 10 ? ":0" : ":";
            AppendNumber(t, Seconds);
            TimerGui->text = std::move(t);
        }
    }
    if (Minutes <= 0 && Seconds <= 0) {
        // The text already shows "0:00" at this point; the new count first appears one tick later
        // as "9:59".
        Minutes = 10;
        Seconds = 0;
        FreeGiftWon = true;
    }
}

void FreeGiftCountDown::StartCounter() {
    FreeGiftWon = false;
    Log::Info("Start");
    CanCount = true;
    Minutes = 10;
    Seconds = 0;
    // After StopCounter the old tick may still be in its wait and goes on once `CanCount` is true
    // again. A second one beside it would count twice as fast.
    if (!tick_.running()) tick_ = StartCoroutine(Tick());
}

void FreeGiftCountDown::StopCounter() {
    Log::Info("Stoped");
    if (CanCount) {
        Minutes = 0;
        Seconds = 0;
        CanCount = false;
    }
}

void FreeGiftCountDown::StopTimer() {
    Minutes = 0;
    Seconds = 0;
}

void FreeGiftCountDown::SetTimePos() {
    if (!TimerGui) return;
    Transform* t = TimerGui->transform();
    t->setPosition({0.76f, 0.7f, t->position().z});
}

void FreeGiftCountDown::ShowPopUp() {
    Log::Info("show pop up here");
}

void FreeGiftCountDown::HidePopUp() {}

ENGINE_REGISTER_TYPE(FreeGiftCountDown, engine::Behaviour) {
    type.field("TimerGui", &FreeGiftCountDown::TimerGui)
        .field("Minutes", &FreeGiftCountDown::Minutes)
        .field("Seconds", &FreeGiftCountDown::Seconds)
        .field("CanCount", &FreeGiftCountDown::CanCount)
        .field("FreeGiftWon", &FreeGiftCountDown::FreeGiftWon)
        .field("instance", &FreeGiftCountDown::instance)
        .method("StartCounter", &FreeGiftCountDown::StartCounter)
        .method("StopCounter", &FreeGiftCountDown::StopCounter)
        .method("StopTimer", &FreeGiftCountDown::StopTimer)
        .method("SetTimePos", &FreeGiftCountDown::SetTimePos)
        .method("ShowPopUp", &FreeGiftCountDown::ShowPopUp)
        .method("HidePopUp", &FreeGiftCountDown::HidePopUp)
        .method("CountDown", &FreeGiftCountDown::CountDown)
        .method("Tick", &FreeGiftCountDown::Tick);
}
