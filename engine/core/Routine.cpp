/*
 * Manages the life of coroutine frames and turns each co_await into a record of what is awaited.
 * The await_transform overloads fill in the RoutineState, which must be attached before the body
 * runs; resuming is left to whoever reads that state. A Routine owns its frame until release(),
 * and a RoutineState destroys the frame in its handle.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/internal/World.h"

#include <exception>

namespace engine {

bool RoutineHandle::running() const {
    return s_ && !s_->done;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The old frame goes first, or its handle would be lost.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    // Makes running() false, which also frees a routine that waits on this one.
    if (state) state->done = true;
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    state->wait = WaitKind::Scaled;
    // The deadline is fixed here: 0.2 s awaited at time 10.0 gives 10.2.
    state->resumeAt = World::Get().time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    state->wait = WaitKind::Real;
    state->resumeAt = World::Get().realtime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    state->wait = WaitKind::Frame;
    state->startedFrame = World::Get().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    state->wait = WaitKind::Until;
    state->condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    state->wait = WaitKind::While;
    state->condition = std::move(w.condition);
    return {};
}

RoutineAwaiter Routine::promise_type::await_transform(RoutineHandle h) {
    // An empty handle counts as finished, so a child whose start failed does not block its parent.
    if (!h.running()) return {true};
    state->wait = WaitKind::Routine;
    state->waitingOn = h.state();
    return {false};
}

RoutineAwaiter Routine::promise_type::await_transform(Routine&& child) {
    RoutineHandle h = state->owner->StartCoroutine(std::move(child));
    return await_transform(h);
}

} // namespace engine
