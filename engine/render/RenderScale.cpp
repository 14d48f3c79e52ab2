#include "engine/render/RenderScale.h"

#include "engine/prefs/Prefs.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMin = 0.5f, kStep = 0.125f;
constexpr double kSlowMs = 15.0, kFastMs = 12.5;
struct ScaleState {
    float autoScale = 1.0f;
    bool autoAllowed = false;
    int setting = 0;
    double slowFor = 0, fastFor = 0; // milliseconds spent over / under the thresholds
};
ScaleState& S() {
    static ScaleState s;
    return s;
}
// The stored value is read on every use (a memory-cache read), not once: whoever writes the
// store (the settings screen, a script, a cleared store) is followed from the next frame on.
void Load() {
    ScaleState& s = S();
    const int v = Prefs::GetInt("RenderScale", 0);
    const int setting = v == 0 ? 0 : std::clamp(v, 50, 100);
    if (setting == s.setting) return;
    s.setting = setting;
    s.slowFor = s.fastFor = 0;
}
} // namespace

float RenderScale::current() {
    Load();
    const ScaleState& s = S();
    if (s.setting > 0) return static_cast<float>(s.setting) / 100.0f;
    return s.autoAllowed ? s.autoScale : 1.0f;
}

int RenderScale::setting() {
    Load();
    return S().setting;
}

void RenderScale::SetSetting(int percent) {
    Load();
    ScaleState& s = S();
    s.setting = percent == 0 ? 0 : std::clamp(percent, 50, 100);
    Prefs::SetInt("RenderScale", s.setting);
    s.slowFor = s.fastFor = 0;
}

void RenderScale::Step(double busyMs, double frameMs) {
    Load();
    ScaleState& s = S();
    if (s.setting > 0 || !s.autoAllowed || frameMs <= 0) return;
    // Filling pixels dominates, so the cost at the next larger scale is about the area ratio.
    float up = std::min(1.0f, s.autoScale + kStep);
    double predicted = busyMs * (up * up) / (s.autoScale * s.autoScale);
    if (busyMs > kSlowMs) {
        s.slowFor += frameMs;
        s.fastFor = 0;
    } else if (s.autoScale < 1.0f && predicted < kFastMs) {
        s.fastFor += frameMs;
        s.slowFor = 0;
    } else {
        s.slowFor = s.fastFor = 0;
    }
    if (s.slowFor > 1000 && s.autoScale > kMin) {
        s.autoScale = std::max(kMin, s.autoScale - kStep);
        s.slowFor = 0;
    } else if (s.fastFor > 3000 && s.autoScale < 1.0f) {
        s.autoScale = std::min(1.0f, s.autoScale + kStep);
        s.fastFor = 0;
    }
}

bool RenderScale::autoActive() {
    Load();
    return S().setting == 0 && S().autoAllowed;
}

void RenderScale::SetAutoAllowed(bool allowed) {
    S().autoAllowed = allowed;
}

void RenderScale::Reset() {
    S() = ScaleState{};
}

} // namespace engine
