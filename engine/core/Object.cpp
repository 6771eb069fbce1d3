#include "engine/core/Object.h"

namespace eng {
namespace {
uint64_t g_nextId = 1;
}
Object::Object() : token_(std::make_shared<char>(0)), id_(g_nextId++) {}
Object::~Object() = default;
}  // namespace eng
