#pragma once
// Readies the UI's queued triangles for drawing under software GL, where
// every covered pixel costs: axis-aligned textured quads are cut to the
// cells of their texture that are not clear (the inside of the scope's
// reticle is clear), and the parts that are fully opaque (the scope's black
// surround, the bars beside it) are handed back as occluders, which the
// renderer writes into the depth buffer before the 3D pass so the world
// behind them is never shaded. The picture stays what the untrimmed
// triangles give. Plain CPU work, so headless tests can read the result.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Draw2D.h"

namespace eng {

class Draw2DTrimmer {
public:
    struct Range {
        size_t first = 0, count = 0;  // of vertices()
    };

    // Textures in `drawnByGl` (cameras' targets) have no pixels on the CPU
    // worth reading; quads showing them are left whole.
    void build(const std::vector<DrawBatch2D>& batches, const std::vector<const Texture*>& drawnByGl);

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    // One per batch, in the batches' order.
    const std::vector<Range>& ranges() const { return ranges_; }
    // Triangles (screen pixels) the UI covers with fully opaque colour.
    const std::vector<Vertex2D>& occluders() const { return occluders_; }

    // Texels per side of a coverage cell.
    static constexpr int kCell = 8;
    enum Class : uint8_t { Clear = 0, Mixed = 1, Opaque = 2 };

private:
    struct Coverage {
        std::weak_ptr<Texture> texture;
        uint64_t version = 0;
        int cellsX = 0, cellsY = 0;
        std::vector<uint8_t> cells;  // Class per cell, rows from texel row 0
    };
    const Coverage* coverage(const std::shared_ptr<Texture>& texture);
    void trimQuad(const Vertex2D* q, const Coverage& c, int width, int height, bool occludes);
    void addQuad(std::vector<Vertex2D>& out, const Vertex2D* q, float fx0, float fx1, float fy0, float fy1) const;

    std::vector<Vertex2D> vertices_, occluders_;
    std::vector<Range> ranges_;
    std::unordered_map<const Texture*, Coverage> cache_;
};

}  // namespace eng
