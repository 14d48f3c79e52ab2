#include "world/AvgFps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

#include <cstdio>

using engine::Time;

float AvgFps::maxFps = 0;
bool AvgFps::showCounter = false;

void AvgFps::Awake() {
    start = false;
    Time::setTargetFrameRate(60);
    // The probe draws nothing of its own, so it has no immediate-GUI pass to opt out of.
}

void AvgFps::Start() {
    text_ = GetComponent<engine::Text>();
    if (!text_) {
        engine::Log::Warning("AvgFps on '" + gameObject()->name +
                             "' needs a screen text on its object; frame-rate probe disabled "
                             "(levels run without fog)");
        setEnabled(false);
        return;
    }
    if (showCounter) text_->setEnabled(true);
    timeleft = updateInterval;
    Invoke("StartCounting", 2.0f);
}

void AvgFps::StartCounting() {
    start = true;
}

void AvgFps::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F2)) text_->setEnabled(!text_->enabled());
    const float dt = Time::deltaTime();
    timeleft -= dt;
    // A paused frame (time scale 0) has no scaled duration; its rate would be 0 / 0.
    if (dt > 0) {
        accum += Time::timeScale() / dt;
        ++frames;
    }
    if (timeleft > 0 || frames == 0) return;
    const float average = accum / static_cast<float>(frames);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f FPS", static_cast<double>(maxFps));
    if (text_->text != buf) text_->text = buf;
    if (average < 20) {
        // Keep the window open: the sums grow and the average is looked at again every frame.
        text_->color = engine::Color::yellow();
    } else {
        text_->color = engine::Color::green();
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
    if (average > maxFps && start) maxFps = average;
}

ENGINE_REGISTER_TYPE(AvgFps, engine::Behaviour) {
    type.field("maxFps", &AvgFps::maxFps)
        .field("updateInterval", &AvgFps::updateInterval)
        .field("accum", &AvgFps::accum)
        .field("frames", &AvgFps::frames)
        .field("timeleft", &AvgFps::timeleft)
        .field("start", &AvgFps::start)
        .method("StartCounting", &AvgFps::StartCounting);
}
