// Engine::PostToMainThread from worker threads (also run under ThreadSanitizer: label "threads").
#include "CoreTestTypes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace engine;

TEST(MainThreadQueue, WorkersPostsRunOnTheMainThreadInEachWorkersOrder) {
    coretest::ResetEngine();
    constexpr int kWorkers = 4, kPosts = 500;
    const std::thread::id mainId = std::this_thread::get_id();
    // Touched only on the main thread, by the posted calls.
    std::vector<std::vector<int>> seen(kWorkers);
    int offMain = 0;
    std::atomic<int> posted{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kPosts; ++i) {
                Engine::PostToMainThread([&, w, i] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    seen[w].push_back(i);
                });
                ++posted;
            }
        });
    // Frames run while the workers post.
    while (posted.load() < kWorkers * kPosts)
        Engine::Frame(1.0 / 60);
    for (auto& t : workers)
        t.join();
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(offMain, 0);
    for (int w = 0; w < kWorkers; ++w) {
        ASSERT_EQ(seen[w].size(), size_t(kPosts)) << "worker " << w;
        for (int i = 0; i < kPosts; ++i)
            ASSERT_EQ(seen[w][i], i) << "worker " << w;
    }

    // A call posted by a posted call waits for the next frame.
    int runs = 0;
    Engine::PostToMainThread([&] {
        ++runs;
        Engine::PostToMainThread([&] { ++runs; });
    });
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(runs, 1);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(runs, 2);
}
