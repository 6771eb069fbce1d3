#include "engine/core/Object.h"

#include "engine/core/RecycledBlocks.h"

namespace eng {
namespace {
uint64_t g_nextId = 1;
}
// Tokens come and go with every object made in play: their blocks are reused.
Object::Object() : token_(std::allocate_shared<char>(RecycledBlocks::Allocator<char>(), 0)), id_(g_nextId++) {}
Object::~Object() = default;
}  // namespace eng
