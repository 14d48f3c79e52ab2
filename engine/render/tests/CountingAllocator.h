#pragma once
// The counting global allocator of the render allocation tests (one definition, in
// RenderAllocationTest.cpp).
#include <atomic>

extern std::atomic<long> g_allocations;
