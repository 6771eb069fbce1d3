// The UI's quads trimmed to what their textures show: every pixel that could
// get colour is still drawn, occluders lie only under fully opaque colour,
// and what cannot be read on the CPU (cameras' pictures, rotated quads,
// glyphs) is left as it came.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/Draw2DTrimmer.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

// A w x h texture whose alpha is given per texel (rows from texel row 0).
std::shared_ptr<Texture> alphaTexture(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
    // Zero-filled, four bytes to a texel; the sides are widened to size_t before they are
    // multiplied, so the product is not formed in int.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows lie one after another: in a 16 wide texture texel (3, 2) starts at byte (2 * 16
            // + 3) * 4 = 140.
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Clear texels carry the same grey as opaque ones, so alpha alone tells them apart.
            p[0] = p[1] = p[2] = 200;
            p[3] = alpha(x, y);
        }
    return std::make_shared<Texture>(w, h, std::move(px));
}

// The six vertices images queue for a rectangle (bl, tl, tr, bl, tr, br).
std::vector<Vertex2D> quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color) {
    // Texture coordinates follow the corners, lo with uvLo and hi with uvHi. Passing uvLo larger
    // than uvHi therefore mirrors the picture without turning the quad over.
    Vertex2D bl{lo, uvLo, color}, tl{{lo.x, hi.y}, {uvLo.x, uvHi.y}, color}, tr{hi, uvHi, color},
        br{{hi.x, lo.y}, {uvHi.x, uvLo.y}, color};
    return {bl, tl, tr, bl, tr, br};
}

// Takes both arguments by value and moves them in. A null texture stands for plain colour.
DrawBatch2D batch(std::shared_ptr<Texture> tex, std::vector<Vertex2D> tris) {
    DrawBatch2D b;
    b.texture = std::move(tex);
    b.triangles = std::move(tris);
    return b;
}

// The point is inside when it lies on the same side of the three edges. Either winding is
// accepted, and a point exactly on an edge counts as inside, so the diagonal two triangles share
// leaves no gap.
bool inTriangle(Vec2 p, const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
    // Twice the signed area of p0, p1, q: with (0,0), (10,0) and (3,4) it is 10 * 4 - 0 * 3 = 40,
    // positive for a point left of the edge.
    auto side = [](Vec2 p0, Vec2 p1, Vec2 q) { return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x); };
    const float d0 = side(a.position, b.position, p), d1 = side(b.position, c.position, p),
                d2 = side(c.position, a.position, p);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

bool covered(Vec2 p, const std::vector<Vertex2D>& tris, size_t first = 0, size_t count = SIZE_MAX) {
    // SIZE_MAX means "to the end" and is tested before the sum, because first + count would wrap
    // around for a first above zero.
    const size_t end = std::min(tris.size(), count == SIZE_MAX ? tris.size() : first + count);
    for (size_t i = first; i + 3 <= end; i += 3)
        if (inTriangle(p, tris[i], tris[i + 1], tris[i + 2])) return true;
    return false;
}

// Adds up triangle areas whatever their winding. Overlaps count twice, so a match with the quad's
// own area also speaks against pixels drawn double.
float area(const std::vector<Vertex2D>& tris) {
    float sum = 0;
    for (size_t i = 0; i + 3 <= tris.size(); i += 3) {
        const Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

// Every pixel of a quad that bilinear filtering could give any colour is
// still drawn; every occluded pixel reads only opaque texels.
TEST(Draw2DTrimmer, KeepsEveryPixelThatShowsAndOccludesOnlyOpaqueOnes) {
    struct Case {
        const char* name;
        int w, h;
        std::function<uint8_t(int, int)> alpha;
        Vec2 lo, hi, uvLo, uvHi;
    };
    // Opaque outside radius 28, half clear from 26 to 28 and empty within, but for a cross one
    // texel wide at column and row 32. The cross checks that thin detail survives: (32, 10) is 255
    // while (20, 20), at distance 16.3, is 0.
    auto ring = [](int x, int y) -> uint8_t {
        const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
        return d > 28 ? 255 : d > 26 ? 128 : (x == 32 || y == 32) ? 255 : 0;
    };
    // The quads cover about 3.75 pixels per texel, less than one, mirrored coordinates, and part
    // of a texture. In the last, u from 0.125 to 0.875 of 64 texels shows columns 8 to 56, of
    // which those below 21 are clear.
    const Case cases[] = {
        {"ring, magnified", 64, 64, ring, {100, 50}, {340, 290}, {0, 0}, {1, 1}},
        {"ring, shrunk and off the grid", 64, 64, ring, {10.5f, 20.25f}, {47.5f, 61.75f}, {0, 0}, {1, 1}},
        {"ring, mirrored", 64, 64, ring, {0, 0}, {128, 128}, {1, 1}, {0, 0}},
        {"half clear, part of an atlas", 64, 32, [](int x, int) -> uint8_t { return x < 21 ? 0 : 255; }, {0, 0},
         {200, 100}, {0.125f, 0.25f}, {0.875f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto tex = alphaTexture(c.w, c.h, c.alpha);
        Draw2DTrimmer trim;
        trim.build({batch(tex, quad(c.lo, c.hi, c.uvLo, c.uvHi, {1, 1, 1, 1}))}, {});
        const float x0 = std::min(c.lo.x, c.hi.x), x1 = std::max(c.lo.x, c.hi.x);
        const float y0 = std::min(c.lo.y, c.hi.y), y1 = std::max(c.lo.y, c.hi.y);
        int shown = 0, occluded = 0;
        // Steps through pixel centres, where the colour of a pixel is decided: a lower edge at
        // 20.25 starts at 20.5.
        for (float py = std::floor(y0) + 0.5f; py < y1; py += 1)
            for (float px = std::floor(x0) + 0.5f; px < x1; px += 1) {
                // Rounding down can put the first centre before the quad: an edge at 20.75 would
                // give 20.5.
                if (px < x0 || py < y0) continue;
                const float fx = (px - c.lo.x) / (c.hi.x - c.lo.x), fy = (py - c.lo.y) / (c.hi.y - c.lo.y);
                // Texel centres sit at whole numbers after the half is taken off. In the atlas
                // case px = 0.5 gives u = 0.126875, times 64 is 8.12, less 0.5 is 7.62: texels 7
                // and 8 are read, the first from outside the shown part.
                const float tx = (c.uvLo.x + (c.uvHi.x - c.uvLo.x) * fx) * float(c.w) - 0.5f;
                const float ty = (c.uvLo.y + (c.uvHi.y - c.uvLo.y) * fy) * float(c.h) - 0.5f;
                // The four texels bilinear filtering reads here.
                bool anyAlpha = false, allOpaque = true;
                for (int dy = 0; dy <= 1; ++dy)
                    for (int dx = 0; dx <= 1; ++dx) {
                        // Reads beyond the border repeat the edge texel. The floor matters below
                        // zero: -0.4 must give texels -1 and 0, where a plain cast would give 0
                        // and 1.
                        const int x = std::clamp(int(std::floor(tx)) + dx, 0, c.w - 1);
                        const int y = std::clamp(int(std::floor(ty)) + dy, 0, c.h - 1);
                        const uint8_t a = c.alpha(x, y);
                        // Weights are ignored: a texel counts even if filtering would give it
                        // almost nothing, which keeps the test strict on both sides.
                        anyAlpha = anyAlpha || a > 0;
                        allOpaque = allOpaque && a == 255;
                    }
                const Vec2 p(px, py);
                if (anyAlpha) {
                    ASSERT_TRUE(covered(p, trim.vertices())) << "pixel " << px << "," << py << " lost";
                    ++shown;
                }
                // Checked one way: an opaque pixel without an occluder is allowed, an occluder
                // over a pixel that is not opaque fails.
                if (covered(p, trim.occluders())) {
                    ASSERT_TRUE(allOpaque) << "pixel " << px << "," << py << " occluded but not opaque";
                    ++occluded;
                }
            }
        // Without these two counts the loops could pass by finding nothing to check.
        EXPECT_GT(shown, 0);
        EXPECT_GT(occluded, 0);
        // Clear parts are cut away, not drawn as before.
        EXPECT_LT(area(trim.vertices()), (x1 - x0) * (y1 - y0) * 0.95f);
        // One batch gives one range, and that range must account for the whole vertex list.
        ASSERT_EQ(trim.ranges().size(), 1u);
        EXPECT_EQ(trim.ranges()[0].count, trim.vertices().size());
    }
}

TEST(Draw2DTrimmer, OnlyFullyOpaqueColourOccludes) {
    auto opaque = alphaTexture(16, 16, [](int, int) { return uint8_t(255); });
    struct Case {
        const char* name;
        DrawBatch2D batch;
        std::vector<const Texture*> drawnByGl;
        bool drawn, occludes;
    };
    // The probe at (25, 25) lies outside this 20 x 20 scissor, yet the quad is expected whole: the
    // trimmer does not clip to the scissor, it just makes no occluder.
    DrawBatch2D scissored = batch(nullptr, quad({0, 0}, {50, 50}, {0, 0}, {1, 1}, {0, 0, 0, 1}));
    scissored.scissor = true;
    scissored.scissorRect = {0, 0, 20, 20};
    DrawBatch2D glyphs = batch(opaque, quad({0, 0}, {50, 50}, {0, 0}, {1, 1}, {1, 1, 1, 1}));
    // The same opaque texture as in the first case, so the flag alone must stop it from occluding.
    glyphs.alphaTexture = true;
    Case cases[] = {
        {"opaque texture, opaque colour", batch(opaque, quad({0, 0}, {50, 50}, {0, 0}, {1, 1}, {1, 1, 1, 1})), {}, true, true},
        {"plain opaque colour", batch(nullptr, quad({0, 0}, {50, 50}, {0, 0}, {1, 1}, {0, 0, 0, 1})), {}, true, true},
        {"translucent colour", batch(opaque, quad({0, 0}, {50, 50}, {0, 0}, {1, 1}, {1, 1, 1, 0.5f})), {}, true, false},
        {"invisible colour", batch(opaque, quad({0, 0}, {50, 50}, {0, 0}, {1, 1}, {1, 1, 1, 0})), {}, false, false},
        {"a camera's picture", batch(opaque, quad({0, 0}, {50, 50}, {0, 0}, {1, 1}, {1, 1, 1, 1})), {opaque.get()}, true, false},
        {"scissored", scissored, {}, true, false},
        {"glyphs", glyphs, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draw2DTrimmer trim;
        trim.build({c.batch}, c.drawnByGl);
        // (25, 25) lies on the quad's diagonal, which covered() counts as inside.
        EXPECT_EQ(covered({25, 25}, trim.vertices()), c.drawn);
        EXPECT_EQ(covered({25, 25}, trim.occluders()), c.occludes);
        if (c.drawn) {
            // 50 x 50: drawn whole and without overlap.
            EXPECT_FLOAT_EQ(area(trim.vertices()), 2500.0f);
        }
    }
}

// A picture drawn by a camera has nothing on the CPU: all clear there, yet
// it must be drawn whole.
TEST(Draw2DTrimmer, LeavesCamerasPicturesRotatedQuadsAndLooseTrianglesWhole) {
    auto clear = alphaTexture(32, 32, [](int, int) { return uint8_t(0); });
    std::vector<Vertex2D> rotated = quad({0, 0}, {40, 40}, {0, 0}, {1, 1}, {1, 1, 1, 1});
    // Shears the quad, moving its top edge 20 to the right: (40, 40) becomes (60, 40). Its sides
    // no longer run along the axes, so it cannot be cut as a rectangle.
    for (Vertex2D& v : rotated) v.position = {v.position.x + v.position.y * 0.5f, v.position.y};
    std::vector<Vertex2D> fan = {{{0, 0}, {0, 0}, {1, 1, 1, 1}}, {{0, 30}, {0, 1}, {1, 1, 1, 1}}, {{30, 30}, {1, 1}, {1, 1, 1, 1}}};
    Draw2DTrimmer trim;
    trim.build({batch(clear, quad({0, 0}, {40, 40}, {0, 0}, {1, 1}, {1, 1, 1, 1})), batch(clear, rotated),
                batch(clear, fan), batch(clear, quad({0, 0}, {40, 40}, {0, 0}, {1, 1}, {1, 1, 1, 1}))},
               {clear.get()});
    // Ranges come in the order of the batches, which the indices below rely on.
    ASSERT_EQ(trim.ranges().size(), 4u);
    EXPECT_EQ(trim.ranges()[0].count, 6u) << "a camera's picture";
    EXPECT_EQ(trim.ranges()[1].count, 6u) << "a rotated quad";
    EXPECT_EQ(trim.ranges()[2].count, 3u) << "a loose triangle";
    EXPECT_EQ(trim.ranges()[3].count, 6u);
    EXPECT_TRUE(trim.occluders().empty());
    // Positions are compared one by one, so the vertex order must be kept too; first is the
    // batch's offset in the common vertex list.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(trim.vertices()[trim.ranges()[1].first + i].position, rotated[i].position);

    // Read on the CPU, the same clear texture draws nothing.
    trim.build({batch(clear, quad({0, 0}, {40, 40}, {0, 0}, {1, 1}, {1, 1, 1, 1}))}, {});
    // The trimmer is reused, so this build must replace the former result. A batch trimmed to
    // nothing still has its range, with a count of 0.
    EXPECT_EQ(trim.ranges()[0].count, 0u);
}

// A texture whose pixels change (a glyph sheet, a painted picture) is read again.
TEST(Draw2DTrimmer, ReadsATextureAgainAfterItsPixelsChange) {
    auto tex = alphaTexture(16, 16, [](int, int) { return uint8_t(0); });
    Draw2DTrimmer trim;
    // Both builds get this same batch and texture object, so the texture's address cannot reveal
    // the change.
    const DrawBatch2D b = batch(tex, quad({0, 0}, {32, 32}, {0, 0}, {1, 1}, {1, 1, 1, 1}));
    trim.build({b}, {});
    EXPECT_TRUE(trim.vertices().empty());
    // Nothing but this call announces the edit; the trimmer has to notice it from there.
    std::vector<uint8_t>& px = tex->editPixels();
    // Starts at byte 3 and steps by 4, touching just the alpha bytes.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    trim.build({b}, {});
    EXPECT_FLOAT_EQ(area(trim.vertices()), 32.0f * 32.0f);
    EXPECT_FLOAT_EQ(area(trim.occluders()), 32.0f * 32.0f);
}

}  // namespace
