/*
 * Holds one window factory; a later registration replaces it, and without one the answer is
 * nullptr.
 */
#include "engine/core/Frontend.h"

namespace eng {
namespace {
// Created on first call, so registering during static initialisation works in any order.
FrontendFactory& factory() {
    static FrontendFactory f;
    return f;
}
}  // namespace
bool registerWindowFrontend(FrontendFactory f) {
    factory() = std::move(f);
    return true;
}
std::unique_ptr<Frontend> makeWindowFrontend() { return factory() ? factory()() : nullptr; }
}  // namespace eng
