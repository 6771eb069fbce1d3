// The trimmer's draws give every pixel the colour the queue as queued
// gives it, while plain colour, opaque and textured pieces go to GL in a
// few draws: one-colour parts of a texture lose their texture read, opaque
// parts their blending, and pieces move past earlier ones only where they
// do not overlap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Draw2DTrimmer.h"
#include "engine/render/Texture.h"
#include "support/Composite2D.h"

using namespace eng;
using P = Draw2DTrimmer::Pass;

namespace {

std::shared_ptr<Texture> texture(int w, int h, const std::function<uint32_t(int, int)>& rgba) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgba(x, y);
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(c >> 24);
            p[1] = uint8_t(c >> 16);
            p[2] = uint8_t(c >> 8);
            p[3] = uint8_t(c);
        }
    return std::make_shared<Texture>(w, h, std::move(px));
}

// An atlas like the shipped one: a 4x4 white sprite at (9, 9) padded with
// two white texels and clear beyond; a rounded panel (opaque grey inside,
// soft edge) at (20, 0)-(52, 32); a gradient at (0, 32)-(64, 64).
std::shared_ptr<Texture> atlas() {
    return texture(64, 64, [](int x, int y) -> uint32_t {
        if (x >= 7 && x < 15 && y >= 7 && y < 15) return 0xffffffff;
        if (x >= 20 && x < 52 && y < 32) {
            const int edge = std::min({x - 20, 51 - x, y, 31 - y});
            return edge >= 4 ? 0x808890ff : 0x80889000u | uint32_t(edge * 60);
        }
        if (y >= 32) return 0x40608000u | uint32_t(x * 4);
        return 0;
    });
}

// Texture coordinates of a texel rectangle of the 64x64 atlas.
Vec2 uvAt(float x, float y) { return {x / 64.0f, y / 64.0f}; }
const Vec2 kWhiteLo = uvAt(9, 9), kWhiteHi = uvAt(13, 13);
const Vec2 kPanelLo = uvAt(20, 0), kPanelHi = uvAt(52, 32);
const Vec2 kRampLo = uvAt(0, 32), kRampHi = uvAt(64, 64);

void quad(DrawBatch2D& b, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color c) {
    const Vertex2D bl{lo, uvLo, c}, tl{{lo.x, hi.y}, {uvLo.x, uvHi.y}, c}, tr{hi, uvHi, c},
        br{{hi.x, lo.y}, {uvHi.x, uvLo.y}, c};
    b.triangles.insert(b.triangles.end(), {bl, tl, tr, bl, tr, br});
}

DrawBatch2D batchOf(std::shared_ptr<Texture> tex, bool glyphs = false) {
    DrawBatch2D b;
    b.texture = std::move(tex);
    b.alphaTexture = glyphs;
    return b;
}

// Every pixel of the area (sampled just off the centre, so no sample sits on
// a piece's edge) gets what the queue as queued gives it.
void expectSamePicture(const std::vector<DrawBatch2D>& batches, const Draw2DTrimmer& trim, int w, int h) {
    const Color background{0.3f, 0.5f, 0.7f, 1};
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vec2 p{float(x) + 0.5003f, float(y) + 0.5007f};
            const Color want = test::composeQueued(p, batches, background);
            const Color got = test::composeTrimmed(p, trim, batches, background);
            if (test::colourDistance(want, got) > 1e-3f && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << got.r << " " << got.g << " " << got.b
                              << " instead of " << want.r << " " << want.g << " " << want.b;
        }
    EXPECT_EQ(wrong, 0);
}

float passArea(const Draw2DTrimmer& trim, P pass) {
    float sum = 0;
    const auto& v = trim.drawVertices();
    for (const auto& d : trim.draws())
        if (d.pass == pass)
            for (size_t i = d.first; i + 3 <= d.first + d.count; i += 3) {
                const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
                sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
            }
    return sum;
}

TEST(Draw2DPasses, EveryPixelGetsTheQueuedColoursInTheQueuedOrder) {
    auto tex = atlas();
    auto glyphSheet = texture(16, 16, [](int x, int y) -> uint32_t { return 0xffffff00u | uint32_t((x * 16 + y) & 0xff); });
    struct Case {
        const char* name;
        std::function<std::vector<DrawBatch2D>()> queue;
    };
    const Case cases[] = {
        {"a tint from the padded white sprite over panels and text, then a panel over the tint",
         [&] {
             DrawBatch2D a = batchOf(tex), t = batchOf(glyphSheet, true), c = batchOf(tex);
             quad(a, {0, 0}, {96, 64}, kWhiteLo, kWhiteHi, {0.1f, 0.2f, 0.3f, 0.35f});
             quad(a, {8, 8}, {56, 40}, kPanelLo, kPanelHi, {1, 1, 1, 0.8f});
             quad(a, {30, 20}, {90, 60}, kPanelLo, kPanelHi, {0.5f, 1, 0.5f, 1});
             quad(t, {20, 10}, {44, 34}, {0, 0}, {1, 1}, {1, 0.9f, 0.2f, 1});
             quad(c, {40, 5}, {70, 30}, kPanelLo, kPanelHi, {1, 0.5f, 0.5f, 1});
             quad(c, {0, 30}, {96, 50}, kRampLo, kRampHi, {1, 1, 1, 1});
             return std::vector<DrawBatch2D>{a, t, c};
         }},
        {"plain colour, opaque and translucent, overlapping textured pieces both ways",
         [&] {
             DrawBatch2D plain = batchOf(nullptr), pics = batchOf(tex), plain2 = batchOf(nullptr);
             quad(plain, {0, 0}, {40, 40}, {0, 0}, {1, 1}, {0, 0, 0, 1});
             quad(pics, {20, 20}, {60, 60}, kRampLo, kRampHi, {1, 1, 1, 0.7f});
             quad(plain2, {30, 0}, {50, 64}, {0, 0}, {1, 1}, {1, 0, 0, 0.5f});
             quad(plain2, {50, 10}, {80, 30}, {0, 0}, {1, 1}, {0, 1, 0, 1});
             return std::vector<DrawBatch2D>{plain, pics, plain2};
         }},
        {"a scissored batch between two that cover it",
         [&] {
             DrawBatch2D under = batchOf(tex), clipped = batchOf(tex), over = batchOf(nullptr);
             quad(under, {0, 0}, {64, 64}, kPanelLo, kPanelHi, {1, 1, 1, 1});
             clipped.scissor = true;
             clipped.scissorRect = {10, 10, 30, 20};
             quad(clipped, {0, 0}, {64, 64}, kWhiteLo, kWhiteHi, {0.9f, 0.1f, 0.1f, 1});
             quad(over, {20, 0}, {30, 64}, {0, 0}, {1, 1}, {0, 0, 1, 0.5f});
             return std::vector<DrawBatch2D>{under, clipped, over};
         }},
        {"one kind, then another over it, then the first again over that",
         [&] {
             DrawBatch2D a = batchOf(nullptr), b = batchOf(tex), c = batchOf(nullptr);
             quad(a, {0, 0}, {30, 30}, {0, 0}, {1, 1}, {1, 0, 0, 0.6f});
             quad(b, {10, 10}, {40, 40}, kRampLo, kRampHi, {1, 1, 1, 0.6f});
             quad(c, {20, 20}, {50, 50}, {0, 0}, {1, 1}, {0, 1, 0, 0.6f});
             quad(c, {60, 0}, {64, 4}, {0, 0}, {1, 1}, {0, 1, 0, 0.6f});
             return std::vector<DrawBatch2D>{a, b, c};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DrawBatch2D> batches = c.queue();
        Draw2DTrimmer trim;
        trim.build(batches, {});
        expectSamePicture(batches, trim, 96, 64);
    }
}

TEST(Draw2DPasses, OneColourPartsOfATextureAreDrawnWithoutItAndOpaqueOnesWithoutBlending) {
    auto tex = atlas();
    struct Case {
        const char* name;
        Vec2 uvLo, uvHi;
        Color colour;
        P wholePass;      // the pass of all of it, or
        float plainShare;  // at least this share of its area drawn as plain colour
    };
    const Case cases[] = {
        {"the white sprite, translucent", kWhiteLo, kWhiteHi, {0.1f, 0.2f, 0.3f, 0.35f}, P::Colour, 1},
        {"the white sprite, opaque", kWhiteLo, kWhiteHi, {0, 0, 0, 1}, P::ColourOpaque, 1},
        {"the panel: its inside is one grey", kPanelLo, kPanelHi, {1, 1, 1, 1}, P::Texture, 0.1f},
        {"the gradient has no one-colour part", kRampLo, kRampHi, {1, 1, 1, 1}, P::Texture, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawBatch2D b = batchOf(tex);
        quad(b, {0, 0}, {320, 320}, c.uvLo, c.uvHi, c.colour);
        Draw2DTrimmer trim;
        trim.build({b}, {});
        expectSamePicture({b}, trim, 320, 320);
        const float plain = passArea(trim, P::Colour) + passArea(trim, P::ColourOpaque);
        if (c.plainShare >= 1) {
            ASSERT_EQ(trim.draws().size(), 1u);
            EXPECT_EQ(trim.draws()[0].pass, c.wholePass);
        } else if (c.plainShare > 0) {
            EXPECT_GE(plain, c.plainShare * 320 * 320);
            EXPECT_GT(passArea(trim, P::ColourOpaque), 0) << "the opaque inside blends";
        } else {
            EXPECT_EQ(plain, 0);
        }
    }
}

// Pieces that do not overlap come in one draw per pass, however the queue
// alternates between them; overlapping ones keep their order.
TEST(Draw2DPasses, SeparatePiecesOfOneKindShareADraw) {
    auto tex = atlas();
    DrawBatch2D plain = batchOf(nullptr), pics = batchOf(tex);
    std::vector<DrawBatch2D> queue;
    for (int i = 0; i < 10; ++i) {
        DrawBatch2D a = batchOf(nullptr), b = batchOf(tex);
        quad(a, {float(i) * 20, 0}, {float(i) * 20 + 10, 10}, {0, 0}, {1, 1}, {1, 0, 0, 0.5f});
        quad(b, {float(i) * 20 + 10, 0}, {float(i) * 20 + 20, 10}, kRampLo, kRampHi, {1, 1, 1, 1});
        queue.push_back(a);
        queue.push_back(b);
    }
    Draw2DTrimmer trim;
    trim.build(queue, {});
    EXPECT_EQ(trim.draws().size(), 2u);
    expectSamePicture(queue, trim, 200, 10);

    // Stacked on one spot, the same alternation needs a draw each.
    for (int i = 0; i < 10; ++i) {
        queue[size_t(2 * i)].triangles.clear();
        queue[size_t(2 * i + 1)].triangles.clear();
        quad(queue[size_t(2 * i)], {0, 0}, {10, 10}, {0, 0}, {1, 1}, {1, 0, 0, 0.5f});
        quad(queue[size_t(2 * i + 1)], {0, 0}, {10, 10}, kRampLo, kRampHi, {1, 1, 1, 0.5f});
    }
    trim.build(queue, {});
    EXPECT_EQ(trim.draws().size(), 20u);
    expectSamePicture(queue, trim, 10, 10);
}

// Quads with no finite place (a canvas scaled by nothing) are handed on as
// they came, among others, without upsetting the grouping.
TEST(Draw2DPasses, QuadsWithoutAFinitePlaceAreHandedOn) {
    auto tex = atlas();
    const float nan = std::nanf(""), inf = INFINITY;
    for (Vec2 corner : {Vec2{nan, nan}, Vec2{inf, -inf}, Vec2{nan, 5}}) {
        DrawBatch2D lost = batchOf(nullptr), ok = batchOf(tex);
        quad(lost, corner, corner, {0, 0}, {1, 1}, {1, 0, 0, 0.5f});
        quad(ok, {0, 0}, {10, 10}, kRampLo, kRampHi, {1, 1, 1, 1});
        for (const auto& queue : {std::vector<DrawBatch2D>{lost}, std::vector<DrawBatch2D>{lost, ok, lost}}) {
            Draw2DTrimmer trim;
            trim.build(queue, {});
            EXPECT_EQ(trim.drawVertices().size(), trim.vertices().size());
            expectSamePicture(queue, trim, 10, 10);
        }
    }
}

}  // namespace
