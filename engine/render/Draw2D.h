#pragma once
// Screen-space drawing for the UI: triangles queued during the frame and
// drawn by the renderer over the 3D scene, in the order queued. Positions
// are pixels from the bottom-left corner. Headless runs keep the queue
// (tests can read it) and clear it at the start of each frame; a run where
// nothing will look at the queue turns it off, and the UI skips its drawing.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct Vertex2D {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct DrawBatch2D {
    std::shared_ptr<Texture> texture;  // nullptr: plain colour
    bool alphaTexture = false;         // texture's alpha carries coverage (glyphs)
    std::vector<Vertex2D> triangles;   // three vertices each
    bool scissor = false;
    Vec4 scissorRect{0};               // x, y, w, h in pixels
};

class Draw2D {
public:
    // A quad from corners bottom-left, top-left, top-right, bottom-right.
    static void quad(const Vec2 corners[4], const Color& color, const std::shared_ptr<Texture>& texture = nullptr,
                     const Vec2 uvs[4] = nullptr, bool alphaTexture = false);
    static void triangles(const std::vector<Vertex2D>& vertices, const std::shared_ptr<Texture>& texture = nullptr,
                          bool alphaTexture = false);
    static void pushScissor(const Vec4& rect);
    static void popScissor();

    static const std::vector<DrawBatch2D>& batches();
    static void clear();

    // Whether anything reads the queue (Screen::shown).
    static bool wanted();
};

}  // namespace eng
