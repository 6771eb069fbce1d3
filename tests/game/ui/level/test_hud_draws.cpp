// The shipped HUD as the window draws it: its lobby, the scope and the
// victory window reach GL in a few draws, the large one-colour parts (the
// lobby's dimming, the scope's black sides) without a texture read, and
// every pixel still gets what the queued quads give it.
#include "HudTest.h"
#include "engine/core/Screen.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Draw2DTrimmer.h"
#include "support/Composite2D.h"

namespace {

using test::HudTest;
using P = eng::Draw2DTrimmer::Pass;

struct View {
    std::vector<const char*> shown, hidden;
    size_t drawsAtMost;
    float plainAtLeast;  // of the screen, drawn as plain colour
};

class HudDraws : public HudTest {
protected:
    void check(const View& c) {
        eng::Screen::setShown(true);  // the canvases queue their quads
        play({});
        for (const auto* list : {&c.shown, &c.hidden})
            for (const char* path : *list) {
                eng::GameObject* g = ui(path);
                ASSERT_TRUE(g) << path;
                g->setActive(list == &c.shown);
            }
        frames(2);
        const std::vector<eng::DrawBatch2D>& batches = eng::Draw2D::batches();
        ASSERT_FALSE(batches.empty());
        eng::Draw2DTrimmer trim;
        trim.build(batches, {});
        EXPECT_LE(trim.draws().size(), c.drawsAtMost);

        float plain = 0;
        const auto& v = trim.drawVertices();
        for (const auto& d : trim.draws())
            if (d.pass == P::Colour || d.pass == P::ColourOpaque)
                for (size_t i = d.first; i + 3 <= d.first + d.count; i += 3) {
                    const eng::Vec2 a = v[i].position, b = v[i + 1].position, e = v[i + 2].position;
                    plain += std::abs((b.x - a.x) * (e.y - a.y) - (b.y - a.y) * (e.x - a.x)) * 0.5f;
                }
        EXPECT_GE(plain, c.plainAtLeast * 1280 * 720);

        // A grid of pixels across the screen, just off their centres.
        const eng::Color background{0.2f, 0.6f, 0.4f, 1};
        int wrong = 0;
        for (int y = 3; y < 720; y += 9)
            for (int x = 5; x < 1280; x += 9) {
                const eng::Vec2 p{float(x) + 0.5003f, float(y) + 0.5007f};
                const eng::Color want = test::composeQueued(p, batches, background);
                const eng::Color got = test::composeTrimmed(p, trim, batches, background);
                if (test::colourDistance(want, got) > 1e-3f && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " differs";
            }
        EXPECT_EQ(wrong, 0);
    }
};

TEST_F(HudDraws, TheLobby) { check({{}, {}, 12, 1.0f}); }
TEST_F(HudDraws, TheScope) { check({{"Scope", "SHOT_window"}, {"LOBBY_window"}, 20, 0.5f}); }
TEST_F(HudDraws, TheVictoryWindow) { check({{"VICTORY_window"}, {"LOBBY_window"}, 16, 1.0f}); }

}  // namespace
