#pragma once
// GL names of textures and meshes that were freed on the CPU side. They are
// queued here (any thread, no context needed) and deleted by the renderer
// at its next frame, where the context is current.
#include <cstdint>
#include <vector>

namespace eng {

class GpuGarbage {
public:
    // Names of an earlier context are forgotten, not queued: the same number
    // may name a live object of the current one.
    static void releaseTexture(unsigned name, uint64_t context);
    static void releaseBuffer(unsigned name, uint64_t context);
    static void releaseVertexArray(unsigned name, uint64_t context);

    // A new context was made current: answers its serial and drops the queue.
    static uint64_t beginContext();

    struct Names {
        std::vector<unsigned> textures, buffers, vertexArrays;
    };
    static Names take();
};

}  // namespace eng
