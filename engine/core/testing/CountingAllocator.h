#pragma once
// A counting global allocator for tests that prove a per-frame path allocates nothing.
//
// Link the object library `trainsim_counting_allocator` into a test executable (it replaces
// the global operator new and delete of that executable, so keep such tests in executables of
// their own) and compare AllocationCount() before and after the frames under test.
namespace engine::testing {

/// Allocations made through global operator new (any form) since the program started.
long AllocationCount();

} // namespace engine::testing
