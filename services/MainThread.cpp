#include "services/MainThread.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "services/sdk/StandIn.h"

#include <array>
#include <exception>
#include <memory>
#include <string>
#include <thread>

std::vector<MainThread::CallInfo> MainThread::calls;
std::mutex MainThread::callsLock;
std::vector<MainThread::Func> MainThread::functions;
std::mutex MainThread::functionsLock;

void MainThread::Call(Function func, std::any parameter) {
    if (!func) return;
    std::lock_guard<std::mutex> lock(callsLock);
    calls.push_back(CallInfo{std::move(func), std::move(parameter)});
}

void MainThread::Call(Func func) {
    if (!func) return;
    std::lock_guard<std::mutex> lock(functionsLock);
    functions.push_back(std::move(func));
}

namespace {
// A queued call that throws must not stop the dispatcher for the rest of the run.
template <class F> void RunGuarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("MainThread: a queued call failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("MainThread: a queued call failed");
    }
}
} // namespace

void MainThread::RunPending() {
    // Entry 0 is taken out under the lock and run with the lock released, so a call may queue
    // further calls (they run in this pass too).
    for (;;) {
        CallInfo next;
        {
            std::lock_guard<std::mutex> lock(callsLock);
            if (calls.empty()) break;
            next = std::move(calls.front());
            calls.erase(calls.begin());
        }
        RunGuarded([&] { next.func(next.parameter); });
    }
    for (;;) {
        Func next;
        {
            std::lock_guard<std::mutex> lock(functionsLock);
            if (functions.empty()) break;
            next = std::move(functions.front());
            functions.erase(functions.begin());
        }
        RunGuarded([&] { next(); });
    }
}

size_t MainThread::PendingCount() {
    size_t n = 0;
    {
        std::lock_guard<std::mutex> lock(callsLock);
        n += calls.size();
    }
    std::lock_guard<std::mutex> lock(functionsLock);
    return n + functions.size();
}

void MainThread::Clear() {
    {
        std::lock_guard<std::mutex> lock(callsLock);
        calls.clear();
    }
    std::lock_guard<std::mutex> lock(functionsLock);
    functions.clear();
}

int MainThread::probeCount = 0;
bool MainThread::probeInOrder = true;

void MainThread::ProbeFromThread(int n) {
    probeCount = 0;
    probeInOrder = true;
    const std::thread::id main = std::this_thread::get_id();
    // Each queue must deliver its own calls in order: the next expected index per queue.
    auto next = std::make_shared<std::array<int, 2>>(std::array<int, 2>{0, 1});
    std::thread probe([n, main, next] {
        for (int i = 0; i < n; ++i) {
            auto check = [i, main, next](int queue) {
                if (std::this_thread::get_id() != main || (*next)[queue] != i) probeInOrder = false;
                (*next)[queue] = i + 2;
                ++probeCount;
            };
            if (i % 2 == 0)
                Call([check](const std::any&) { check(0); }, i);
            else
                Call([check] { check(1); });
        }
    });
    probe.join();
}

void MainThread::Awake() {
    // A new dispatcher starts with both lists empty: nothing queued for an earlier plug-in
    // object may reach this one.
    Clear();
}

void MainThread::OnEnable() {
    StartCoroutine(Executor());
}

engine::Routine MainThread::Executor() {
    for (;;) {
        sdk::StandIns::Pump(); // vendor answers that fell due go out to their thread
        RunPending();
        co_await engine::WaitForSeconds(0.01f);
    }
}

ENGINE_REGISTER_TYPE(MainThread, engine::Behaviour) {
    type.method("RunPending", &MainThread::RunPending);
    type.method("ProbeFromThread", &MainThread::ProbeFromThread);
    type.field("probeCount", &MainThread::probeCount);
    type.field("probeInOrder", &MainThread::probeInOrder);
}
