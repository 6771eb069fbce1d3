#include "engine/render/Draw2D.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
struct State {
    std::vector<DrawBatch2D> batches;
    std::vector<Vec4> scissors;
    int64_t frame = -1;
    // Vertex lists of the frames before, emptied: a new batch takes one, so
    // a steady frame queues its triangles without allocating.
    std::vector<std::vector<Vertex2D>> spare;
};
void dropBatches(State& s) {
    for (DrawBatch2D& b : s.batches) {
        b.triangles.clear();
        s.spare.push_back(std::move(b.triangles));
    }
    s.batches.clear();
}
// The queue belongs to one frame: the first call of a new frame starts it
// empty, so nothing piles up when no window draws it.
State& st() {
    static State s;
    if (s.frame != Time::frameCount()) {
        dropBatches(s);
        s.scissors.clear();
        s.frame = Time::frameCount();
    }
    return s;
}
DrawBatch2D& batchFor(const std::shared_ptr<Texture>& tex, bool alpha) {
    auto& s = st();
    bool sc = !s.scissors.empty();
    Vec4 rect = sc ? s.scissors.back() : Vec4(0);
    if (s.batches.empty() || s.batches.back().texture != tex || s.batches.back().alphaTexture != alpha ||
        s.batches.back().scissor != sc || s.batches.back().scissorRect != rect) {
        DrawBatch2D b;
        b.texture = tex;
        b.alphaTexture = alpha;
        b.scissor = sc;
        b.scissorRect = rect;
        if (!s.spare.empty()) {
            b.triangles = std::move(s.spare.back());
            s.spare.pop_back();
        }
        s.batches.push_back(std::move(b));
    }
    return s.batches.back();
}
}  // namespace

void Draw2D::quad(const Vec2 c[4], const Color& color, const std::shared_ptr<Texture>& tex, const Vec2 uvs[4],
                  bool alpha) {
    static const Vec2 kUv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    if (!wanted()) return;
    const Vec2* uv = uvs ? uvs : kUv;
    auto& b = batchFor(tex, alpha);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i : idx) b.triangles.push_back({c[i], uv[i], color});
}

void Draw2D::triangles(const std::vector<Vertex2D>& v, const std::shared_ptr<Texture>& tex, bool alpha) {
    if (!wanted()) return;
    auto& b = batchFor(tex, alpha);
    b.triangles.insert(b.triangles.end(), v.begin(), v.end());
}

void Draw2D::pushScissor(const Vec4& r) { st().scissors.push_back(r); }
void Draw2D::popScissor() {
    if (!st().scissors.empty()) st().scissors.pop_back();
}
const std::vector<DrawBatch2D>& Draw2D::batches() { return st().batches; }
bool Draw2D::wanted() { return Screen::shown(); }

void Draw2D::clear() {
    dropBatches(st());
    st().scissors.clear();
}

}  // namespace eng
