/*
 * Collects the time booked to each phase of the running frame and turns it into a last-frame
 * record and a windowed mean. Add only accumulates; BeginFrame does the rest, closing the previous
 * frame before it clears the current one. Time booked between two frames therefore counts towards
 * the earlier one.
 */
#include "engine/core/FrameTiming.h"

#include <chrono>

namespace engine {

namespace {
struct TimingState {
    FramePhases current, last, average, sum;
    // Negative means not started yet, so the first BeginFrame has no frame to close.
    double frameStart = -1, windowStart = -1;
    int windowFrames = 0;
};
TimingState& T() {
    static TimingState t;
    return t;
}
} // namespace


double FrameTiming::NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void FrameTiming::BeginFrame() {
    TimingState& t = T();
    double now = NowMs();
    if (t.frameStart >= 0) {
        FramePhases& c = t.current;
        c.total = now - t.frameStart;
        double known = c.update + c.physics + c.submit + c.raster + c.present;
        // Idle is whatever no phase claimed, held at zero should the booked phases overlap and
        // exceed the total.
        c.idle = c.total > known ? c.total - known : 0;
        t.last = c;
        FramePhases& s = t.sum;
        s.update += c.update, s.physics += c.physics, s.submit += c.submit;
        s.raster += c.raster, s.present += c.present, s.idle += c.idle, s.total += c.total;
        ++t.windowFrames;
        if (t.windowStart < 0) t.windowStart = t.frameStart;
        // The mean is replaced once per window, not every frame: at 20 ms a frame, 25 frames fill
        // 500 ms and their sums are divided by 25. Until the first window closes it stays zero.
        if (now - t.windowStart >= 500 && t.windowFrames > 0) {
            double n = t.windowFrames;
            t.average = {s.update / n,  s.physics / n, s.submit / n, s.raster / n,
                         s.present / n, s.idle / n,    s.total / n};
            t.sum = {};
            t.windowFrames = 0;
            t.windowStart = now;
        }
    }
    t.current = {};
    t.frameStart = now;
}

void FrameTiming::Add(Phase p, double ms) {
    FramePhases& c = T().current;
    switch (p) {
    case Update:
        c.update += ms;
        break;
    case Physics:
        c.physics += ms;
        break;
    case Submit:
        c.submit += ms;
        break;
    case Raster:
        c.raster += ms;
        break;
    case Present:
        c.present += ms;
        break;
    }
}

const FramePhases& FrameTiming::last() {
    return T().last;
}

const FramePhases& FrameTiming::average() {
    return T().average;
}

void FrameTiming::Reset() {
    T() = TimingState{};
}

} // namespace engine
