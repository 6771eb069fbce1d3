// Faces are regions of the generated face sheets: the randomiser's and the
// face switcher's picks land on cells that look different, and on screen two
// civilians with different picks show different faces.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/SwichFace.h"
#include "support/EngineTest.h"
#include "support/Screenshot.h"

namespace {

const char* kHead = "hips/spine1/spine2/chest/neck/head/mesh";

// Mean absolute difference of two same-sized texture regions (pixels from the top-left).
float regionDifference(const eng::Texture& t, int ax, int ay, int bx, int by, int w, int h) {
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
                const uint8_t a = t.pixels()[(size_t(ay + y) * size_t(t.width()) + size_t(ax + x)) * 4 + size_t(k)];
                const uint8_t b = t.pixels()[(size_t(by + y) * size_t(t.width()) + size_t(bx + x)) * 4 + size_t(k)];
                sum += std::abs(int(a) - int(b)) / 255.0;
            }
    return float(sum / (double(w) * double(h) * 3));
}

// The cell a material shows against another cell of its texture (0 when they are the same picture;
// a changed mouth and eyes alone make about 0.015).
float cellDifference(const eng::Material& a, const eng::Vec2& offsetB) {
    const eng::Texture& t = *a.mainTexture;
    const int w = int(std::lround(a.mainTextureScale.x * float(t.width())));
    const int h = int(std::lround(a.mainTextureScale.y * float(t.height())));
    auto px = [&](float u) { return int(std::lround(u * float(t.width()))); };
    auto py = [&](float v) { return int(std::lround(v * float(t.height()))); };
    return regionDifference(t, px(a.mainTextureOffset.x), py(a.mainTextureOffset.y), px(offsetB.x), py(offsetB.y),
                            std::min(w, t.width() - px(offsetB.x)), std::min(h, t.height() - py(offsetB.y)));
}

class Faces : public test::EngineTest {
protected:
    eng::Renderer* head(const char* who) {
        eng::GameObject* actor = eng::GameObject::find(who);
        EXPECT_TRUE(actor) << who;
        eng::GameObject* h = actor ? actor->findChild(kHead) : nullptr;
        return h ? h->getComponent<eng::MeshRenderer>() : nullptr;
    }
};

TEST_F(Faces, RandomisedCivilianFacesAreDifferentCellsOfTheSheet) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("faces_preview"));
    frames(2);
    eng::Renderer* man = head("civil_man");
    eng::Renderer* woman = head("civil_woman");
    ASSERT_TRUE(man && woman);
    const eng::Material& m = man->material();
    const eng::Material& w = woman->material();
    ASSERT_TRUE(m.mainTexture);
    EXPECT_EQ(m.mainTexture, eng::Resources::load<eng::Texture>("textures/faces"));
    EXPECT_EQ(w.mainTextureOffset, eng::Vec2(0.25f, 0.25f));
    EXPECT_NE(m.mainTextureOffset, w.mainTextureOffset);
    EXPECT_GT(cellDifference(m, w.mainTextureOffset), 0.05f) << "the man's and the woman's cells look alike";
}

TEST_F(Faces, TheFaceSwitcherMovesToACellThatLooksDifferent) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("faces_preview"));
    frames(2);
    for (const char* who : {"bandit", "civil_woman", "boss"}) {
        SCOPED_TRACE(who);
        eng::GameObject* actor = eng::GameObject::find(who);
        ASSERT_TRUE(actor);
        auto* sw = actor->findChild("hips/spine1/spine2/chest/neck/head")->getComponent<SwichFace>();
        ASSERT_TRUE(sw);
        const bool boss = std::string(who) == "boss";
        const eng::Vec2 calm = sw->faceOffset();
        if (boss || std::string(who) == "bandit") {
            sw->swichAttempt(boss, false);
            EXPECT_GT(cellDifference(head(who)->material(), calm), 0.01f) << "alarmed";
        }
        sw->swichDead(boss, false);
        EXPECT_GT(cellDifference(head(who)->material(), calm), 0.01f) << "dead";
    }
}

// Each head of the line-up rests on its neck: no gap between them, and not sunk into the chest.
TEST_F(Faces, EveryHeadSitsOnItsNeck) {
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("faces_preview"));
    frames(1);
    for (const char* who : {"civil_man", "civil_woman", "bandit", "cop", "boss"}) {
        SCOPED_TRACE(who);
        eng::GameObject* figure = eng::GameObject::find(who);
        ASSERT_TRUE(figure);
        eng::GameObject* head = figure->findChild(kHead);
        eng::GameObject* neck = figure->findChild("hips/spine1/spine2/chest/neck/mesh");
        ASSERT_TRUE(head && neck);
        const eng::Bounds h = head->getComponent<eng::MeshRenderer>()->worldBounds();
        const eng::Bounds n = neck->getComponent<eng::MeshRenderer>()->worldBounds();
        EXPECT_LE(h.min().y, n.max().y + 0.005f) << "a gap under the chin";
        EXPECT_GT(h.min().y, n.min().y) << "the chin sinks below the neck";
    }
}

TEST_F(Faces, TwoCiviliansWithDifferentPicksLookDifferentOnScreen) {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    if (!std::filesystem::exists(MARKSMAN_EXECUTABLE)) GTEST_SKIP() << "build the marksman program first";
    std::string log;
    auto img = test::screenshot(dataDir(), "--scene faces_preview", 10, &log);
    ASSERT_TRUE(img) << log;
    // The camera faces the line-up: the woman's head at x 885, the man's at 1130, both at y 162.
    const float faces = regionDifference(*img, 855, 137, 1100, 137, 60, 55);
    EXPECT_GT(faces, 0.08f) << "the two heads look alike";
    // Each head shows features, not a flat colour: its middle differs from a patch of its own cheek.
    EXPECT_GT(regionDifference(*img, 870, 142, 870, 182, 30, 10), 0.03f);
}

}  // namespace
