#pragma once
// The main-thread dispatcher: work that finishes on another thread (downloads, vendor SDK
// callbacks) queues a call here, and the executor runs it on the main thread, where scene
// objects, the time scale, the stored settings and scene loading may be touched.
//
// Two queues, each behind its own lock: calls with one parameter and parameterless calls.
// Every pass of the executor (every 0.01 s of game time) runs all calls with a parameter, then
// all parameterless ones, each in the order queued; a call queued while a pass runs is run in
// the same pass. The queued call runs with its queue's lock released, so it may queue more.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <any>
#include <functional>
#include <mutex>
#include <vector>

/// Dispatcher component on the plug-in object.
class MainThread : public engine::Behaviour {
  public:
    using Func = std::function<void()>;
    using Function = std::function<void(const std::any&)>;
    struct CallInfo {
        Function func;
        std::any parameter;
    };

    /// Queues `func(parameter)`. Any thread.
    static void Call(Function func, std::any parameter);
    /// Queues `func()`. Any thread.
    static void Call(Func func);

    /// One pass of the executor: runs every queued call (main thread). The executor routine
    /// calls it; tests and a run without the plug-in object may call it directly.
    static void RunPending();
    /// Calls waiting in both queues (any thread).
    static size_t PendingCount();
    /// Drops every queued call without running it (a new run in the same process).
    static void Clear();

    /// Self-check of the dispatcher, for scripts: a new thread queues `n` calls (alternately
    /// with and without a parameter) and the call returns once it has; the executor counts them
    /// in `probeCount` and clears `probeInOrder` if one arrives out of its queue's order or off
    /// the main thread. (Waiting for the thread keeps a busy machine, which may not run it for
    /// many headless frames, from failing the script; queueing while the executor runs is
    /// covered by the dispatcher's unit tests.)
    static void ProbeFromThread(int n);
    static int probeCount;
    static bool probeInOrder;

    void Awake() override;
    void OnEnable() override;

  private:
    engine::Routine Executor();
    static std::vector<CallInfo> calls;
    static std::mutex callsLock;
    static std::vector<Func> functions;
    static std::mutex functionsLock;
};
