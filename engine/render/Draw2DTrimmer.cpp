/*
 * Turns the frame's batches into two vertex lists for the renderer: what to draw and what hides
 * the scene behind it. build walks the batches in order; a quad with a readable texture is checked
 * against that texture's cell map, then dropped, drawn as plain colour or cut into pieces, while
 * everything else is copied whole. Each append to vertices_ is followed by mark, which records the
 * pass and takes the batch from batch_, so that member must be current. group then reorders copies
 * of those vertices so that alike pieces share a draw. The cell maps in cache_ outlive a build,
 * while the output lists are rebuilt each time.
 */
#include "engine/render/Draw2DTrimmer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // The caller must have six vertices to read. Mirrored or flipped quads pass too, so users of
    // the result can't assume that bl is the smaller corner in position or texture coordinates.
    const Vertex2D &bl = q[0], &tl = q[1], &tr = q[2], &br = q[5];
    // The repeated corners must match exactly, which holds when both triangles were built from the
    // same four values. Once all the tests pass, q[0] and q[2] alone describe the quad, and the
    // code that cuts it reads just those two.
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
    // A span this narrow gets no inner splits, which also keeps the division by b - a away from
    // zero.
    if (hi - lo > 1e-4f) {
        const float k = float(Draw2DTrimmer::kCell);
        // Starting one line past lo and stopping before hi keeps zero-width pieces out. For a = 4,
        // b = 20 the lines are 8 and 16, giving 0, 0.25, 0.75, 1.
        for (float line = (std::floor(lo / k) + 1) * k; line < hi; line += k) out.push_back((line - a) / (b - a));
    }
    out.push_back(1);
    // When b is less than a the fractions come out falling: a = 20, b = 4 gives 0.75 and then
    // 0.25. The pieces need them rising.
    std::sort(out.begin(), out.end());
}

}  // namespace

Draw2DTrimmer::Coverage* Draw2DTrimmer::coverage(const std::shared_ptr<Texture>& tex) {
    const int w = tex->width(), h = tex->height();
    const std::vector<uint8_t>& px = tex->pixels();
    // The size test guards the raw reads below and in uniformTexel. Repeating textures are refused
    // because the margin here is clamped at the border and does not wrap. On nullptr the caller
    // queues the quad whole.
    if (w <= 0 || h <= 0 || px.size() != size_t(w) * size_t(h) * 4 || tex->repeat) return nullptr;
    Coverage& c = cache_[tex.get()];
    // The map is keyed by address, which a later texture can reuse once the first is gone, so the
    // weak pointer has to confirm it is the same object. The version catches changed pixels;
    // either mismatch rebuilds the cells and empties the region memo.
    if (c.texture.lock() == tex && c.version == tex->version()) return &c;
    c.texture = tex;
    c.version = tex->version();
    // Rounded up, so a part cell at the edge counts: 20 texels make 3 cells.
    c.cellsX = (w + kCell - 1) / kCell;
    c.cellsY = (h + kCell - 1) / kCell;
    c.regions.clear();
    c.cells.assign(size_t(c.cellsX) * size_t(c.cellsY), Mixed);
    c.texels.assign(c.cells.size(), kMixedTexels);
    auto texel = [&](int x, int y) {
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return uint64_t(p[0]) | uint64_t(p[1]) << 8 | uint64_t(p[2]) << 16 | uint64_t(p[3]) << 24;
    };
    // Each cell with a texel's margin all round: filtering reads that far.
    for (int cy = 0; cy < c.cellsY; ++cy)
        for (int cx = 0; cx < c.cellsX; ++cx) {
            // The ends are exclusive. Cell 1 of a wide enough texture covers texels 8 to 15 and is
            // judged on 7 to 16.
            const int x0 = std::max(0, cx * kCell - 1), x1 = std::min(w, (cx + 1) * kCell + 1);
            const int y0 = std::max(0, cy * kCell - 1), y1 = std::min(h, (cy + 1) * kCell + 1);
            const uint64_t first = texel(x0, y0);
            bool clear = true, opaque = true, uniform = true;
            for (int y = y0; y < y1 && (clear || opaque || uniform); ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint64_t t = texel(x, y);
                    const uint64_t a = t >> 24;
                    // Clear looks at alpha alone, so texels of differing colours still count as
                    // clear when all have alpha 0.
                    clear = clear && a == 0;
                    opaque = opaque && a == 255;
                    uniform = uniform && t == first;
                }
            const size_t i = size_t(cy) * size_t(c.cellsX) + size_t(cx);
            c.cells[i] = clear ? Clear : opaque ? Opaque : Mixed;
            // A clear cell keeps kMixedTexels even if uniform, since it is never drawn. A packed
            // texel fills just the low 32 bits, so it can't be mistaken for that marker.
            if (uniform && !clear) c.texels[i] = first;
        }
    return &c;
}

void Draw2DTrimmer::addQuad(std::vector<Vertex2D>& out, const Vertex2D* q, float fx0, float fx1, float fy0,
                            float fy1) const {
    // The fractions run from bl towards tr, for position and texture coordinates alike, so a
    // mirrored quad stays mirrored in its pieces.
    const Vertex2D &bl = q[0], &tr = q[2];
    const float x0 = mix(bl.position.x, tr.position.x, fx0), x1 = mix(bl.position.x, tr.position.x, fx1);
    const float y0 = mix(bl.position.y, tr.position.y, fy0), y1 = mix(bl.position.y, tr.position.y, fy1);
    const float u0 = mix(bl.uv.x, tr.uv.x, fx0), u1 = mix(bl.uv.x, tr.uv.x, fx1);
    const float v0 = mix(bl.uv.y, tr.uv.y, fy0), v1 = mix(bl.uv.y, tr.uv.y, fy1);
    const Color& c = bl.color;
    // The corners go out in the same bl, tl, tr, bl, tr, br order that axisQuad expects.
    const Vertex2D a{{x0, y0}, {u0, v0}, c}, b{{x0, y1}, {u0, v1}, c}, d{{x1, y1}, {u1, v1}, c}, e{{x1, y0}, {u1, v0}, c};
    out.insert(out.end(), {a, b, d, a, d, e});
}

uint64_t Draw2DTrimmer::uniformTexel(const Texture& tex, Coverage& c, int x0, int y0, int x1, int y1) {
    // Sixteen bits per coordinate: keys are distinct as long as texel coordinates stay below
    // 65536.
    const uint64_t key = uint64_t(x0) | uint64_t(y0) << 16 | uint64_t(x1) << 32 | uint64_t(y1) << 48;
    if (auto it = c.regions.find(key); it != c.regions.end()) return it->second;
    const std::vector<uint8_t>& px = tex.pixels();
    const size_t w = size_t(tex.width());
    const uint8_t* first = &px[(size_t(y0) * w + size_t(x0)) * 4];
    uint64_t answer = uint64_t(first[0]) | uint64_t(first[1]) << 8 | uint64_t(first[2]) << 16 |
                      uint64_t(first[3]) << 24;
    for (int y = y0; y <= y1 && answer != kMixedTexels; ++y)
        for (int x = x0; x <= x1; ++x)
            if (std::memcmp(&px[(size_t(y) * w + size_t(x)) * 4], first, 4) != 0) {
                // The break leaves just this row; the changed answer then ends the outer loop.
                answer = kMixedTexels;
                break;
            }
    // A quad on a moving element asks about a new rectangle each frame: keep the memo small.
    if (c.regions.size() > 4096) c.regions.clear();
    c.regions.emplace(key, answer);
    return answer;
}

void Draw2DTrimmer::addPlain(const Vertex2D* q, float fx0, float fx1, float fy0, float fy1, uint64_t texel) {
    // q must not point into vertices_, because the append may move that storage and the colour is
    // read from q afterwards.
    const size_t from = vertices_.size();
    addQuad(vertices_, q, fx0, fx1, fy0, fy1);
    // What filtering gives over one texel is that texel, so the colour
    // times it needs no texture read.
    auto unit = [&](int shift) { return float((texel >> shift) & 0xff) / 255.0f; };
    const Color& c = q[0].color;
    // Vertex alpha 0.5 over a texel alpha of 128 gives 0.5 * 128 / 255, about 0.25. Blending is
    // dropped only when the product reaches 1, so a faded vertex colour keeps an opaque texel
    // blended.
    const Color plain{c.r * unit(0), c.g * unit(8), c.b * unit(16), c.a * unit(24)};
    for (size_t k = from; k < vertices_.size(); ++k) vertices_[k].color = plain;
    mark(from, plain.a >= 1 ? Pass::ColourOpaque : Pass::Colour);
}

void Draw2DTrimmer::mark(size_t from, Pass pass) {
    const size_t to = vertices_.size();
    if (to == from) return;
    if (!draws_.empty()) {
        Draw& last = draws_.back();
        // A run grows only while its vertices are contiguous and from one batch. Alike runs of
        // different batches stay apart here and are joined in group.
        if (last.pass == pass && last.batch == batch_ && last.first + last.count == from) {
            last.count += to - from;
            return;
        }
    }
    draws_.push_back({from, to - from, pass, batch_});
}

void Draw2DTrimmer::trimQuad(const Vertex2D* q, const Coverage& c, int w, int h, bool occludes) {
    // Scratch lists that keep their capacity between quads; cellSplits empties them first.
    static thread_local std::vector<float> xs, ys;
    const Vertex2D &bl = q[0], &tr = q[2];
    const Color& colour = bl.color;
    cellSplits(bl.uv.x * float(w), tr.uv.x * float(w), xs);
    cellSplits(bl.uv.y * float(h), tr.uv.y * float(h), ys);
    auto cellOf = [](float texel, int cells) {
        return std::clamp(int(std::floor(texel / float(kCell))), 0, cells - 1);
    };
    // A piece over cells of one class and one texel (or of mixed texels).
    auto emit = [&](size_t i0, size_t i1, size_t j, uint8_t cls, uint64_t texel) {
        // A uniform cell goes out as plain colour whatever its class; the class matters only when
        // the texture must be read.
        if (texel != kMixedTexels) {
            addPlain(q, xs[i0], xs[i1], ys[j], ys[j + 1], texel);
            return;
        }
        const size_t from = vertices_.size();
        addQuad(vertices_, q, xs[i0], xs[i1], ys[j], ys[j + 1]);
        mark(from, cls == Opaque && colour.a >= 1 ? Pass::TextureOpaque : Pass::Texture);
    };
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        // The cell is looked up at the middle of the piece, because at an edge rounding could pick
        // the neighbouring cell.
        const float fy = (ys[j] + ys[j + 1]) * 0.5f;
        const int cy = cellOf(mix(bl.uv.y, tr.uv.y, fy) * float(h), c.cellsY);
        const uint8_t* row = &c.cells[size_t(cy) * size_t(c.cellsX)];
        const uint64_t* texels = &c.texels[size_t(cy) * size_t(c.cellsX)];
        // Runs of drawn cells alike in class and texel, and apart from them
        // runs of opaque ones.
        size_t drawFrom = SIZE_MAX, opaqueFrom = SIZE_MAX;
        uint8_t runClass = Clear;
        uint64_t runTexel = kMixedTexels;
        // This runs one step past the last piece. That step keeps cls at Clear, which closes
        // whichever runs are still open: with 4 split points there are 3 pieces, and i goes from 0
        // to 3.
        for (size_t i = 0; i + 1 < xs.size() + 1; ++i) {
            uint8_t cls = Clear;
            uint64_t texel = kMixedTexels;
            if (i + 1 < xs.size()) {
                const float fx = (xs[i] + xs[i + 1]) * 0.5f;
                const int cx = cellOf(mix(bl.uv.x, tr.uv.x, fx) * float(w), c.cellsX);
                cls = row[cx];
                texel = texels[cx];
            }
            // Closing comes before opening, so one piece can end a run and start the next.
            if (drawFrom != SIZE_MAX && (cls != runClass || texel != runTexel)) {
                emit(drawFrom, i, j, runClass, runTexel);
                drawFrom = SIZE_MAX;
            }
            if (cls != Clear && drawFrom == SIZE_MAX) {
                drawFrom = i;
                runClass = cls;
                runTexel = texel;
            }
            // Occluder runs ignore the texel, so they can be longer than the drawn ones: an opaque
            // cell of one colour beside an opaque patterned one makes two drawn pieces but a
            // single occluder.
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
    draws_.clear();
    // The loop counter is the member itself, since mark stamps it on the runs it adds.
    for (batch_ = 0; batch_ < batches.size(); ++batch_) {
        const DrawBatch2D& b = batches[batch_];
        Range r{vertices_.size(), 0};
        const std::vector<Vertex2D>& t = b.triangles;
        const bool readable = b.texture && !b.alphaTexture &&
                              std::find(drawnByGl.begin(), drawnByGl.end(), b.texture.get()) == drawnByGl.end();
        Coverage* cover = readable ? coverage(b.texture) : nullptr;
        // What a piece drawn as it came needs: glyphs keep their own pass,
        // plain colour drops blending where it is opaque.
        auto asIs = [&](bool opaque) {
            if (b.alphaTexture) return Pass::Glyph;
            if (!b.texture) return opaque ? Pass::ColourOpaque : Pass::Colour;
            return Pass::Texture;
        };
        size_t i = 0;
        // One or two vertices left at the end of a batch form no triangle and are ignored.
        while (i + 3 <= t.size()) {
            if (i + 6 <= t.size() && axisQuad(&t[i])) {
                const Vertex2D* q = &t[i];
                i += 6;
                const float alpha = q[0].color.a;
                if (alpha <= 0) continue;  // blends to nothing
                // A scissored quad may not cover its full rectangle, and a translucent one lets
                // the scene show through, so neither may hide what is behind.
                const bool occludes = alpha >= 1 && !b.scissor && !b.alphaTexture;
                const float u0 = q[0].uv.x, u1 = q[2].uv.x, v0 = q[0].uv.y, v1 = q[2].uv.y;
                // Outside 0..1 the cell map does not describe what is sampled, so such a quad is
                // queued whole.
                const bool inside = std::min({u0, u1, v0, v1}) >= 0 && std::max({u0, u1, v0, v1}) <= 1;
                if (cover && inside) {
                    const int w = b.texture->width(), h = b.texture->height();
                    // The texels bilinear filtering reads anywhere on the quad.
                    auto span = [](float a, float b, int size, int& lo, int& hi) {
                        // Texel centres sit at half positions, hence the 0.5. With size 64,
                        // coordinates 0.25 to 0.5 give 15.5 and 31.5, so texels 15 to 32 are read.
                        lo = std::clamp(int(std::floor(std::min(a, b) * float(size) - 0.5f)), 0, size - 1);
                        hi = std::clamp(int(std::floor(std::max(a, b) * float(size) - 0.5f)) + 1, 0, size - 1);
                    };
                    int x0, x1, y0, y1;
                    span(u0, u1, w, x0, x1);
                    span(v0, v1, h, y0, y1);
                    const uint64_t texel = uniformTexel(*b.texture, *cover, x0, y0, x1, y1);
                    if (texel == kMixedTexels) {
                        trimQuad(q, *cover, w, h, occludes);
                    } else if ((texel >> 24) != 0) {
                        // A quad over one texel of alpha 0 reaches neither branch and adds
                        // nothing.
                        addPlain(q, 0, 1, 0, 1, texel);
                        if (occludes && (texel >> 24) == 255) occluders_.insert(occluders_.end(), q, q + 6);
                    }
                    continue;
                }
                const size_t from = vertices_.size();
                vertices_.insert(vertices_.end(), q, q + 6);
                mark(from, asIs(alpha >= 1));
                // A textured quad that gets here has had no pixels checked, so only plain colour
                // may occlude.
                if (occludes && !b.texture) occluders_.insert(occluders_.end(), q, q + 6);
                continue;
            }
            // Colour is interpolated across a triangle, so one visible corner is enough to keep
            // it, while dropping the blend needs all three corners opaque.
            if (t[i].color.a > 0 || t[i + 1].color.a > 0 || t[i + 2].color.a > 0) {
                const size_t from = vertices_.size();
                vertices_.insert(vertices_.end(), t.begin() + long(i), t.begin() + long(i + 3));
                mark(from, asIs(t[i].color.a >= 1 && t[i + 1].color.a >= 1 && t[i + 2].color.a >= 1));
            }
            i += 3;
        }
        r.count = vertices_.size() - r.first;
        // Added even when nothing was kept, so that a range's index matches its batch.
        ranges_.push_back(r);
    }
    group(batches);
}

void Draw2DTrimmer::group(const std::vector<DrawBatch2D>& batches) {
    ordered_.clear();
    groups_.clear();
    units_.clear();
    auto sameKey = [&](const Draw& a, const Draw& b) {
        if (a.pass != b.pass) return false;
        const DrawBatch2D &ba = batches[a.batch], &bb = batches[b.batch];
        // Plain passes read no texture, so pieces cut from different images can share a draw.
        const bool plain = a.pass == Pass::Colour || a.pass == Pass::ColourOpaque;
        if (!plain && ba.texture != bb.texture) return false;
        return ba.scissor == bb.scissor && (!ba.scissor || ba.scissorRect == bb.scissorRect);
    };
    // Units: each quad of a run (each triangle where the run is not quads).
    for (size_t r = 0; r < draws_.size(); ++r) {
        const Draw& d = draws_[r];
        // The first vertex of the first run alike names the kind (runs' firsts are unique).
        size_t key = d.first;
        for (size_t j = 0; j < r; ++j)
            if (sameKey(draws_[j], d)) {
                key = draws_[j].first;
                break;
            }
        // A run of loose triangles whose count divides by six is taken in pairs. The box then
        // covers both, so overlap tests can only err towards keeping the order.
        const size_t step = d.count % 6 == 0 ? 6 : 3;
        for (size_t first = d.first; first < d.first + d.count; first += step) {
            Unit u;
            u.first = first;
            u.count = step;
            u.run = r;
            u.key = key;
            // An inside-out box, so the first vertex sets all four sides.
            u.box = Vec4(INFINITY, INFINITY, -INFINITY, -INFINITY);
            for (size_t k = first; k < first + step; ++k) {
                const Vec2 p = vertices_[k].position;
                u.box = Vec4(std::min(u.box.x, p.x), std::min(u.box.y, p.y), std::max(u.box.z, p.x),
                             std::max(u.box.w, p.y));
            }
            // A quad that continues the last one into a larger rectangle
            // (the next cell of a row) joins it.
            if (!units_.empty()) {
                Unit& last = units_.back();
                const bool alongX = last.box.y == u.box.y && last.box.w == u.box.w && last.box.z == u.box.x;
                const bool alongY = last.box.x == u.box.x && last.box.z == u.box.z && last.box.w == u.box.y;
                // The shared sides must match exactly and the vertices must follow on, so the
                // joined box is still filled completely: 0,0,8,8 and 8,0,24,8 become 0,0,24,8.
                if (last.run == r && last.first + last.count == first && (alongX || alongY)) {
                    last.box = Vec4(last.box.x, last.box.y, u.box.z, u.box.w);
                    last.count += step;
                    continue;
                }
            }
            units_.push_back(u);
        }
    }
    // Each unit above everything earlier it overlaps, level with earlier
    // units of its own kind (their draw keeps the order queued). Boxes that
    // only touch share no pixel. A grid of tiles lists the units over each
    // tile, so a unit is tested only against its neighbours.
    Vec4 all(INFINITY, INFINITY, -INFINITY, -INFINITY);
    for (const Unit& u : units_)
        all = Vec4(std::min(all.x, u.box.x), std::min(all.y, u.box.y), std::max(all.z, u.box.z),
                   std::max(all.w, u.box.w));
    constexpr float kTile = 32;
    // Tiles along a side: at least one (a unit without a finite place lands in
    // every tile's first), at most 256.
    auto tilesAlong = [&](float lo, float hi) {
        const float n = (hi - lo) / kTile;
        // A span of 100 pixels gives 3.125 and so 4 tiles. With no units the span is minus
        // infinity, which fails both tests and gives 1.
        return n >= 0 && n < 255 ? int(n) + 1 : n >= 255 ? 256 : 1;
    };
    const int tilesX = tilesAlong(all.x, all.z), tilesY = tilesAlong(all.y, all.w);
    tiles_.resize(size_t(tilesX) * size_t(tilesY));
    for (auto& t : tiles_) t.clear();
    auto tileOf = [&](float p, float origin, int count) {
        const float t = (p - origin) / kTile;
        // The range is tested before the conversion, since turning a non-finite or huge float into
        // an int is undefined. Places past the end share the last tile.
        return t >= 0 && t < float(count) ? int(t) : t >= float(count) ? count - 1 : 0;
    };
    auto tileRange = [&](float lo, float hi, float origin, int count, int& a, int& b) {
        a = tileOf(lo, origin, count);
        b = std::max(a, tileOf(hi, origin, count));
    };
    for (size_t i = 0; i < units_.size(); ++i) {
        Unit& u = units_[i];
        int tx0, tx1, ty0, ty1;
        tileRange(u.box.x, u.box.z, all.x, tilesX, tx0, tx1);
        tileRange(u.box.y, u.box.w, all.y, tilesY, ty0, ty1);
        u.layer = 0;
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx)
                for (uint32_t j : tiles_[size_t(ty) * size_t(tilesX) + size_t(tx)]) {
                    const Unit& o = units_[j];
                    const bool overlap =
                        o.box.x < u.box.z && u.box.x < o.box.z && o.box.y < u.box.w && u.box.y < o.box.w;
                    // Plain colour, an image over it and plain colour over that get layers 0, 1
                    // and 2. A unit met again through another tile changes nothing, as only the
                    // maximum counts.
                    if (overlap) u.layer = std::max(u.layer, o.layer + (o.key == u.key ? 0 : 1));
                }
        // Listed after its own test, so a unit is compared only with earlier ones.
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) tiles_[size_t(ty) * size_t(tilesX) + size_t(tx)].push_back(uint32_t(i));
    }
    order_.resize(units_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Overlapping units of one kind can end up level, so the sort must be stable to keep them in
    // queued order. Sorting by key within a layer brings alike units together.
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        if (units_[a].layer != units_[b].layer) return units_[a].layer < units_[b].layer;
        return units_[a].key < units_[b].key;
    });
    for (size_t i : order_) {
        const Unit& u = units_[i];
        const Draw& d = draws_[u.run];
        const size_t from = ordered_.size();
        ordered_.insert(ordered_.end(), vertices_.begin() + long(u.first), vertices_.begin() + long(u.first + u.count));
        // Layers are not compared, so the last kind of one layer can continue into the next when
        // it matches. The group keeps its first unit's batch, which stands for the others because
        // sameKey found their pass, scissor and any texture read equal.
        if (!groups_.empty() && sameKey(groups_.back(), d)) {
            groups_.back().count += u.count;
            continue;
        }
        groups_.push_back({from, u.count, d.pass, d.batch});
    }
}

}  // namespace eng
