/*
 * Checks the queue that carries calls from other threads to the main thread. Call adds a function,
 * with or without a parameter, and RunPending runs what is queued on the thread that invokes it.
 * The queue is shared by the whole process, so each test clears it first.
 */
#include "services/MainThread.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(MainThread, CallsQueuedFromOtherThreadsRunOnTheMainThreadInTheirOrder) {
    MainThread::Clear();
    const std::thread::id main = std::this_thread::get_id();
    // No lock is needed for this list as long as the calls run only inside RunPending, which this
    // test invokes from one thread.
    std::vector<int> seen; // touched only by queued calls, on the main thread
    std::atomic<bool> offMain{false};
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen, &offMain, main] {
            for (int i = 0; i < kEach; ++i)
                MainThread::Call(
                    [&seen, &offMain, main](const std::any& p) {
                        if (std::this_thread::get_id() != main) offMain = true;
                        seen.push_back(std::any_cast<int>(p));
                    },
                    t * kEach + i);
        });
    // The main thread drains while the others are still queueing.
    while (seen.size() < static_cast<size_t>(kThreads * kEach))
        MainThread::RunPending();
    // The loop above ends only after all 2000 values have arrived, so the threads have nothing
    // left to queue. They still must be joined, because destroying a joinable std::thread ends the
    // program.
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(offMain);
    // Each thread's calls arrive in the order that thread queued them.
    std::vector<int> last(kThreads, -1);
    for (int v : seen) {
        // The value holds both the thread and its position: thread 2 queues its call 7 as 2 * 500
        // + 7 = 1007, and 1007 / 500 gives 2 again. Order between different threads is left open.
        const int t = v / kEach;
        EXPECT_GT(v, last[t]);
        last[t] = v;
    }
}

// Calls with a parameter run before plain ones, even though plain1 was queued first. The call
// queued by param1 lands behind plain2 and still runs in the same pass. The exception must neither
// leave RunPending nor keep plain2 from running.
TEST(MainThread, OnePassRunsCallsWithAParameterFirstAndCallsQueuedDuringIt) {
    MainThread::Clear();
    std::vector<std::string> order;
    MainThread::Call([&] { order.push_back("plain1"); });
    MainThread::Call(
        [&](const std::any&) {
            order.push_back("param1");
            MainThread::Call([&] { order.push_back("queued-in-pass"); });
        },
        0);
    MainThread::Call([&](const std::any&) { order.push_back("param2"); }, 0);
    MainThread::Call([&] { throw std::runtime_error("boom"); });
    MainThread::Call([&] { order.push_back("plain2"); });
    MainThread::RunPending();
    EXPECT_EQ(order,
              (std::vector<std::string>{"param1", "param2", "plain1", "plain2", "queued-in-pass"}));
    EXPECT_EQ(MainThread::PendingCount(), 0u);
}

} // namespace
