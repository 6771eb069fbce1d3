/*
 * Parks GL names under one mutex until take() hands the whole set over for deletion.
 * beginContext() raises the serial in g_context, and a name is queued only if it carries that
 * serial.
 */
#include "engine/render/GpuGarbage.h"

#include <mutex>

namespace eng {
namespace {
// Never destroyed: meshes held by statics release their names at exit.
std::mutex& lock() {
    static auto* m = new std::mutex;
    return *m;
}
GpuGarbage::Names& pending() {
    static auto* n = new GpuGarbage::Names;
    return *n;
}
uint64_t g_context = 0;
void add(std::vector<unsigned> GpuGarbage::Names::*list, unsigned name, uint64_t context) {
    // GL uses 0 for "no object", so a mesh that was never uploaded queues nothing.
    if (!name) return;
    std::lock_guard<std::mutex> g(lock());
    // Tested under the lock, so beginContext() can't change the serial between this test and the
    // push.
    if (context != g_context) return;
    (pending().*list).push_back(name);
}
}  // namespace

void GpuGarbage::releaseTexture(unsigned name, uint64_t c) { add(&Names::textures, name, c); }
void GpuGarbage::releaseBuffer(unsigned name, uint64_t c) { add(&Names::buffers, name, c); }
void GpuGarbage::releaseVertexArray(unsigned name, uint64_t c) { add(&Names::vertexArrays, name, c); }

uint64_t GpuGarbage::beginContext() {
    std::lock_guard<std::mutex> g(lock());
    pending() = Names{};
    return ++g_context;
}

GpuGarbage::Names GpuGarbage::take() {
    std::lock_guard<std::mutex> g(lock());
    Names out = std::move(pending());
    // A moved-from struct has no promised contents; the fresh one keeps a name from being taken
    // twice.
    pending() = Names{};
    return out;
}

}  // namespace eng
