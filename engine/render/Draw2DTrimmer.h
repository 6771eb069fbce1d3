#pragma once
// Readies the UI's queued triangles for drawing under software GL, where
// every covered pixel costs: axis-aligned textured quads are cut to the
// cells of their texture that are not clear (the inside of the scope's
// reticle is clear), and the parts that are fully opaque (the scope's black
// surround, the bars beside it) are handed back as occluders, which the
// renderer writes into the depth buffer before the 3D pass so the world
// behind them is never shaded. Each piece also gets the cheapest way to
// draw it: cells where the texture holds one colour throughout are drawn as
// plain colour (no texture read), fully opaque pieces without blending. The
// picture stays what the untrimmed triangles give. Plain CPU work, so
// headless tests can read the result.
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
    // How a run of vertices is drawn. Under software GL a blended textured
    // pixel costs about four times an opaque plain one.
    enum class Pass : uint8_t {
        Colour,         // the vertices' colour, blended
        ColourOpaque,   // the vertices' colour, alpha 1: no blending
        Texture,        // colour times the texture, blended
        TextureOpaque,  // colour times texels that are all opaque: no blending
        Glyph,          // the texture's alpha is coverage (glyphs), blended
    };
    struct Draw {
        size_t first = 0, count = 0;  // of vertices()
        Pass pass = Pass::Texture;
        size_t batch = 0;  // the batch whose texture and scissor apply
    };

    // Textures in `drawnByGl` (cameras' targets) have no pixels on the CPU
    // worth reading; quads showing them are left whole.
    void build(const std::vector<DrawBatch2D>& batches, const std::vector<const Texture*>& drawnByGl);

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    // One per batch, in the batches' order.
    const std::vector<Range>& ranges() const { return ranges_; }
    // What the renderer draws: drawVertices() (vertices() reordered) in runs
    // of one pass, texture and scissor each. A piece moves ahead of earlier
    // ones only where it does not overlap them, so every pixel gets its
    // colours in the order queued, in a few draws (each draw and each change
    // of program costs the software rasterizer's one thread).
    const std::vector<Vertex2D>& drawVertices() const { return ordered_; }
    const std::vector<Draw>& draws() const { return groups_; }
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
        // Per cell: its one RGBA texel (bytes r, g, b, a from the lowest)
        // when every texel it reads is that, else kMixedTexels.
        std::vector<uint64_t> texels;
        // Texel rectangles asked about before and their one texel (or
        // kMixedTexels), so a still UI reads each once.
        std::unordered_map<uint64_t, uint64_t> regions;
    };
    static constexpr uint64_t kMixedTexels = ~uint64_t(0);
    Coverage* coverage(const std::shared_ptr<Texture>& texture);
    // The one texel that texels x0..x1, y0..y1 (inclusive) all hold, or kMixedTexels.
    uint64_t uniformTexel(const Texture& texture, Coverage& c, int x0, int y0, int x1, int y1);
    void trimQuad(const Vertex2D* q, const Coverage& c, int width, int height, bool occludes);
    // Adds a piece over texels that are all `texel` as plain colour.
    void addPlain(const Vertex2D* q, float fx0, float fx1, float fy0, float fy1, uint64_t texel);
    void addQuad(std::vector<Vertex2D>& out, const Vertex2D* q, float fx0, float fx1, float fy0, float fy1) const;
    // Counts the vertices added since `from` into a run of `pass`.
    void mark(size_t from, Pass pass);

    std::vector<Vertex2D> vertices_, occluders_;
    std::vector<Range> ranges_;
    std::vector<Draw> draws_;  // runs in the order queued
    std::vector<Vertex2D> ordered_;
    std::vector<Draw> groups_;
    struct Unit {
        size_t first = 0, count = 0;  // of vertices_
        size_t run = 0;               // of draws_
        Vec4 box{0};                  // x0, y0, x1, y1
        size_t key = 0;  // the first vertex of the first run with the same pass, texture and scissor
        int layer = 0;
    };
    std::vector<Unit> units_;
    std::vector<size_t> order_;
    std::vector<std::vector<uint32_t>> tiles_;
    void group(const std::vector<DrawBatch2D>& batches);
    size_t batch_ = 0;  // the batch being read
    std::unordered_map<const Texture*, Coverage> cache_;
};

}  // namespace eng
