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
void add(std::vector<unsigned> GpuGarbage::Names::*list, unsigned name) {
    if (!name) return;
    std::lock_guard<std::mutex> g(lock());
    (pending().*list).push_back(name);
}
}  // namespace

void GpuGarbage::releaseTexture(unsigned name) { add(&Names::textures, name); }
void GpuGarbage::releaseBuffer(unsigned name) { add(&Names::buffers, name); }
void GpuGarbage::releaseVertexArray(unsigned name) { add(&Names::vertexArrays, name); }

GpuGarbage::Names GpuGarbage::take() {
    std::lock_guard<std::mutex> g(lock());
    Names out = std::move(pending());
    pending() = Names{};
    return out;
}

}  // namespace eng
