#pragma once
// GL names of textures and meshes that were freed on the CPU side. They are
// queued here (any thread, no context needed) and deleted by the renderer
// at its next frame, where the context is current.
#include <vector>

namespace eng {

class GpuGarbage {
public:
    static void releaseTexture(unsigned name);
    static void releaseBuffer(unsigned name);
    static void releaseVertexArray(unsigned name);

    struct Names {
        std::vector<unsigned> textures, buffers, vertexArrays;
    };
    static Names take();
};

}  // namespace eng
