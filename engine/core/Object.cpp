/*
 * Numbers each object from one atomic counter, starting at 1.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

static std::atomic<uint64_t> g_nextId{1};

Object::Object() : id_(g_nextId++) {}

} // namespace engine
