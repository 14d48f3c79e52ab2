#pragma once
// Stepwise routines as C++20 coroutines, run by the engine on the main thread:
//
//     Routine Timer::Display() {
//         while (!stop) { Refresh(); co_await WaitForSeconds(0.2f); }
//     }
//     StartCoroutine(Display());
//
// A routine runs synchronously until its first wait, then resumes in the routine phase of the
// frame on which its wait is over (after all updates). Waits: WaitForSeconds (scaled time, held
// by time scale 0), WaitForSecondsRealtime, NextFrame, WaitUntil(condition), and co_await of a
// RoutineHandle or of another Routine (started as a child). A routine belongs to a behaviour:
// it ends when stopped, when the behaviour's object is deactivated, or when it is destroyed.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Behaviour;
struct RoutineState;

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
};

/// Refers to a started routine; empty when the start failed.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return static_cast<bool>(s_); }
    const std::shared_ptr<RoutineState>& state() const { return s_; }
    bool operator==(const RoutineHandle& o) const { return s_ == o.s_; }

  private:
    std::shared_ptr<RoutineState> s_;
};

struct RoutineAwaiter {
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

enum class WaitKind : uint8_t { None, Scaled, Real, Frame, Until, While, Routine };

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr; // set when started
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        /// Waits for another routine; no wait when it has already finished.
        RoutineAwaiter await_transform(RoutineHandle h);
        /// Starts `child` on the same behaviour and waits for it to finish.
        RoutineAwaiter await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    Handle h_;
};

/// Book-keeping of one running routine (engine-internal, shared with handles).
struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    uint64_t ownerId = 0;
    std::string methodName; // when started by name
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> waitingOn;
    uint64_t startedFrame = 0;
    bool done = false;
    ~RoutineState();
};

} // namespace engine
