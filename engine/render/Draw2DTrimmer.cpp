#include "engine/render/Draw2DTrimmer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool same(const Vertex2D& a, const Vertex2D& b) {
    return a.position == b.position && a.uv == b.uv && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
}

bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Six vertices bl, tl, tr, bl, tr, br of a rectangle whose sides and texture
// coordinates follow the screen's axes, in one colour: what images queue.
bool axisQuad(const Vertex2D* q) {
    const Vertex2D &bl = q[0], &tl = q[1], &tr = q[2], &br = q[5];
    if (!same(q[3], bl) || !same(q[4], tr)) return false;
    if (bl.position.x != tl.position.x || tr.position.x != br.position.x || bl.position.y != br.position.y ||
        tl.position.y != tr.position.y)
        return false;
    if (bl.uv.x != tl.uv.x || tr.uv.x != br.uv.x || bl.uv.y != br.uv.y || tl.uv.y != tr.uv.y) return false;
    return sameColor(bl.color, tl.color) && sameColor(bl.color, tr.color) && sameColor(bl.color, br.color);
}

// a..b at f, landing exactly on the ends, so neighbouring pieces share edges.
float mix(float a, float b, float f) { return f <= 0 ? a : f >= 1 ? b : a + (b - a) * f; }

// The fractions of 0..1 where texel coordinate a..b crosses a cell line.
void cellSplits(float a, float b, std::vector<float>& out) {
    out.clear();
    out.push_back(0);
    const float lo = std::min(a, b), hi = std::max(a, b);
    if (hi - lo > 1e-4f) {
        const float k = float(Draw2DTrimmer::kCell);
        for (float line = (std::floor(lo / k) + 1) * k; line < hi; line += k) out.push_back((line - a) / (b - a));
    }
    out.push_back(1);
    std::sort(out.begin(), out.end());
}

}  // namespace

const Draw2DTrimmer::Coverage* Draw2DTrimmer::coverage(const std::shared_ptr<Texture>& tex) {
    const int w = tex->width(), h = tex->height();
    const std::vector<uint8_t>& px = tex->pixels();
    if (w <= 0 || h <= 0 || px.size() != size_t(w) * size_t(h) * 4 || tex->repeat) return nullptr;
    Coverage& c = cache_[tex.get()];
    if (c.texture.lock() == tex && c.version == tex->version()) return &c;
    c.texture = tex;
    c.version = tex->version();
    c.cellsX = (w + kCell - 1) / kCell;
    c.cellsY = (h + kCell - 1) / kCell;
    c.cells.assign(size_t(c.cellsX) * size_t(c.cellsY), Mixed);
    // Each cell with a texel's margin all round: filtering reads that far.
    for (int cy = 0; cy < c.cellsY; ++cy)
        for (int cx = 0; cx < c.cellsX; ++cx) {
            const int x0 = std::max(0, cx * kCell - 1), x1 = std::min(w, (cx + 1) * kCell + 1);
            const int y0 = std::max(0, cy * kCell - 1), y1 = std::min(h, (cy + 1) * kCell + 1);
            bool clear = true, opaque = true;
            for (int y = y0; y < y1 && (clear || opaque); ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint8_t a = px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3];
                    clear = clear && a == 0;
                    opaque = opaque && a == 255;
                }
            c.cells[size_t(cy) * size_t(c.cellsX) + size_t(cx)] = clear ? Clear : opaque ? Opaque : Mixed;
        }
    return &c;
}

void Draw2DTrimmer::addQuad(std::vector<Vertex2D>& out, const Vertex2D* q, float fx0, float fx1, float fy0,
                            float fy1) const {
    const Vertex2D &bl = q[0], &tr = q[2];
    const float x0 = mix(bl.position.x, tr.position.x, fx0), x1 = mix(bl.position.x, tr.position.x, fx1);
    const float y0 = mix(bl.position.y, tr.position.y, fy0), y1 = mix(bl.position.y, tr.position.y, fy1);
    const float u0 = mix(bl.uv.x, tr.uv.x, fx0), u1 = mix(bl.uv.x, tr.uv.x, fx1);
    const float v0 = mix(bl.uv.y, tr.uv.y, fy0), v1 = mix(bl.uv.y, tr.uv.y, fy1);
    const Color& c = bl.color;
    const Vertex2D a{{x0, y0}, {u0, v0}, c}, b{{x0, y1}, {u0, v1}, c}, d{{x1, y1}, {u1, v1}, c}, e{{x1, y0}, {u1, v0}, c};
    out.insert(out.end(), {a, b, d, a, d, e});
}

void Draw2DTrimmer::trimQuad(const Vertex2D* q, const Coverage& c, int w, int h, bool occludes) {
    static thread_local std::vector<float> xs, ys;
    const Vertex2D &bl = q[0], &tr = q[2];
    cellSplits(bl.uv.x * float(w), tr.uv.x * float(w), xs);
    cellSplits(bl.uv.y * float(h), tr.uv.y * float(h), ys);
    auto cellOf = [](float texel, int cells) {
        return std::clamp(int(std::floor(texel / float(kCell))), 0, cells - 1);
    };
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        const float fy = (ys[j] + ys[j + 1]) * 0.5f;
        const int cy = cellOf(mix(bl.uv.y, tr.uv.y, fy) * float(h), c.cellsY);
        const uint8_t* row = &c.cells[size_t(cy) * size_t(c.cellsX)];
        // Runs of drawn cells, and within them runs of opaque ones.
        size_t drawFrom = SIZE_MAX, opaqueFrom = SIZE_MAX;
        for (size_t i = 0; i + 1 < xs.size() + 1; ++i) {
            uint8_t cls = Clear;
            if (i + 1 < xs.size()) {
                const float fx = (xs[i] + xs[i + 1]) * 0.5f;
                cls = row[cellOf(mix(bl.uv.x, tr.uv.x, fx) * float(w), c.cellsX)];
            }
            if (cls != Clear && drawFrom == SIZE_MAX) drawFrom = i;
            if (cls == Clear && drawFrom != SIZE_MAX) {
                addQuad(vertices_, q, xs[drawFrom], xs[i], ys[j], ys[j + 1]);
                drawFrom = SIZE_MAX;
            }
            const bool opaque = occludes && cls == Opaque;
            if (opaque && opaqueFrom == SIZE_MAX) opaqueFrom = i;
            if (!opaque && opaqueFrom != SIZE_MAX) {
                addQuad(occluders_, q, xs[opaqueFrom], xs[i], ys[j], ys[j + 1]);
                opaqueFrom = SIZE_MAX;
            }
        }
    }
}

void Draw2DTrimmer::build(const std::vector<DrawBatch2D>& batches, const std::vector<const Texture*>& drawnByGl) {
    vertices_.clear();
    occluders_.clear();
    ranges_.clear();
    for (const DrawBatch2D& b : batches) {
        Range r{vertices_.size(), 0};
        const std::vector<Vertex2D>& t = b.triangles;
        const bool readable = b.texture && !b.alphaTexture &&
                              std::find(drawnByGl.begin(), drawnByGl.end(), b.texture.get()) == drawnByGl.end();
        const Coverage* cover = readable ? coverage(b.texture) : nullptr;
        size_t i = 0;
        while (i + 3 <= t.size()) {
            if (i + 6 <= t.size() && axisQuad(&t[i])) {
                const Vertex2D* q = &t[i];
                i += 6;
                const float alpha = q[0].color.a;
                if (alpha <= 0) continue;  // blends to nothing
                const bool occludes = alpha >= 1 && !b.scissor && !b.alphaTexture;
                const float u0 = q[0].uv.x, u1 = q[2].uv.x, v0 = q[0].uv.y, v1 = q[2].uv.y;
                const bool inside = std::min({u0, u1, v0, v1}) >= 0 && std::max({u0, u1, v0, v1}) <= 1;
                if (cover && inside) {
                    trimQuad(q, *cover, b.texture->width(), b.texture->height(), occludes);
                    continue;
                }
                vertices_.insert(vertices_.end(), q, q + 6);
                if (occludes && !b.texture) occluders_.insert(occluders_.end(), q, q + 6);
                continue;
            }
            if (t[i].color.a > 0 || t[i + 1].color.a > 0 || t[i + 2].color.a > 0)
                vertices_.insert(vertices_.end(), t.begin() + long(i), t.begin() + long(i + 3));
            i += 3;
        }
        r.count = vertices_.size() - r.first;
        ranges_.push_back(r);
    }
}

}  // namespace eng
