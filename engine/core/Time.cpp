/*
 * Answers time queries from fields held in World and stores the time settings there. deltaTime,
 * time and timeAsDouble switch to fixed-step values while inFixed is set, so the same calling code
 * works in both kinds of update; the unscaled clocks do not switch.
 */
#include "engine/core/Time.h"

#include "engine/core/internal/World.h"

namespace engine {

static World& W() {
    return World::Get();
}

float Time::deltaTime() {
    return W().inFixed ? fixedDeltaTime() : W().deltaTime;
}
float Time::unscaledDeltaTime() {
    return W().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return W().smoothDeltaTime;
}
float Time::time() {
    // Narrowing loses precision as the clock grows: from 131072 seconds on, neighbouring floats
    // are 1/64 s apart. timeAsDouble avoids this.
    return static_cast<float>(W().inFixed ? W().fixedTime : W().time);
}
double Time::timeAsDouble() {
    return W().inFixed ? W().fixedTime : W().time;
}
float Time::unscaledTime() {
    return static_cast<float>(W().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(W().realtime);
}
float Time::fixedTime() {
    return static_cast<float>(W().fixedTime);
}
float Time::timeScale() {
    return W().timeScale;
}
void Time::setTimeScale(float s) {
    W().timeScale = s < 0.0f ? 0.0f : s;
}
uint64_t Time::frameCount() {
    return W().frameCount;
}
bool Time::inFixedTimeStep() {
    return W().inFixed;
}
float Time::maximumDeltaTime() {
    return W().maximumDeltaTime;
}
void Time::setMaximumDeltaTime(float s) {
    W().maximumDeltaTime = s > 0.0f ? s : 0.02f;
}
int Time::maxFixedStepsPerFrame() {
    return W().maxFixedSteps;
}
void Time::setMaxFixedStepsPerFrame(int n) {
    // Zero and negative counts become 1.
    W().maxFixedSteps = n > 0 ? n : 1;
}
int Time::targetFrameRate() {
    return W().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    W().targetFrameRate = fps;
}

} // namespace engine
