// The scope's pictures from the shipped icon atlas, as a canvas queues them
// full height: the reticle's clear lens is not drawn and its black surround
// hides the world; the lens shading, translucent, hides nothing.
#include "UiTest.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Draw2DTrimmer.h"
#include "engine/ui/Image.h"

using namespace eng;

namespace test {
namespace {

// Sums triangle areas over one range of a shared vertex list. An incomplete triangle at the end of
// the range is left out.
float area(const std::vector<Vertex2D>& tris, size_t first, size_t count) {
    float sum = 0;
    for (size_t i = first; i + 3 <= first + count; i += 3) {
        const Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

class ScopeTrim : public UiTest {};

TEST_F(ScopeTrim, TheReticleDrawsItsLinesAndSurroundOnlyAndTheSurroundOccludes) {
    struct Case {
        const char* sprite;
        // Fractions of the 720x720 square. For the lens both occlusion limits are 0, so a single
        // occluding triangle with any area fails the case.
        float drawnAtMost, occludedAtLeast, occludedAtMost;  // of the square
    };
    for (const Case& c : {Case{"ui/icons/reticle", 0.40f, 0.18f, 0.30f}, Case{"ui/icons/lens", 1.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.sprite);
        // Both sprites run in one test, so the first canvas has to be gone before the second is
        // built, or its batches would be measured too.
        World::get().reset();
        GameObject* root = build(canvasNode("Canvas", 0, {uiNode("Img", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                                                 {720, 720}, {{{"type", "Image"}}})}));
        auto* img = root->findChild("Img")->getComponent<Image>();
        img->sprite = Resources::load<Sprite>(c.sprite);
        ASSERT_TRUE(img->sprite);
        // Empties the queue so that the batches come from the one frame stepped next.
        Draw2D::clear();
        World::get().stepFrames(1);
        Draw2DTrimmer trim;
        trim.build(Draw2D::batches(), {});
        // Ranges pair up with batches, one for each, even where trimming leaves little to draw.
        ASSERT_EQ(trim.ranges().size(), Draw2D::batches().size());
        float drawn = 0;
        for (const auto& r : trim.ranges()) drawn += area(trim.vertices(), r.first, r.count);
        const float square = 720.0f * 720.0f;
        // Without a lower limit, a trimmer that dropped everything would pass the check below.
        EXPECT_GT(drawn, 0.05f * square);
        // The extra pixel absorbs rounding when the limit is the full square, as it is for the
        // lens.
        EXPECT_LE(drawn, c.drawnAtMost * square + 1);
        const float occluded = area(trim.occluders(), 0, trim.occluders().size());
        EXPECT_GE(occluded, c.occludedAtLeast * square);
        EXPECT_LE(occluded, c.occludedAtMost * square);
    }
}

}  // namespace
}  // namespace test
