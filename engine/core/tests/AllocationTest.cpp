// Steady-state frames must not touch the heap. This executable replaces the global allocator
// with a counting one, so it is kept apart from the other core tests.
#include "CoreTestTypes.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long> g_allocations{0};

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {
class Ticker : public Behaviour {
public:
    int ticks = 0;
    void Update() override { transform()->Translate({0, 0, Time::deltaTime()}); }
    void FixedUpdate() override { ++ticks; }
    void Tick() { ++ticks; }
    Routine Loop() {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            ++ticks;
            co_await NextFrame{};
        }
    }
};
} // namespace

ENGINE_REGISTER_TYPE(Ticker, Behaviour) { type.method("Tick", &Ticker::Tick); }

TEST(Allocation, SteadyStateFramesAllocateNothing) {
    coretest::ResetEngine();
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("T");
        auto* t = go->AddComponent<Ticker>();
        t->InvokeRepeating("Tick", 0.05f, 0.05f);
        t->StartCoroutine(t->Loop());
        go->SendMessage("Tick");
    }
    for (int i = 0; i < 120; ++i) Engine::Frame(1.0 / 60); // warm-up: lists reach their size
    const long before = g_allocations.load();
    for (int i = 0; i < 300; ++i) Engine::Frame(1.0 / 60);
    EXPECT_EQ(g_allocations.load() - before, 0) << "heap allocations during 300 steady frames";
    Engine::Shutdown();
}
