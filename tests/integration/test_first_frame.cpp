// A scene started directly (marksman --scene NAME) is drawn right in its first
// frame: the picture holds what lives after that frame (the developer menu of
// a release build, which removes itself as it wakes, was drawn over it), the
// developer menu is closed in a developer build, and the main camera is
// already at the pose the second frame keeps.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/CanvasSystem.h"
#include "support/EngineTest.h"

namespace {

struct Case {
    const char* name;
    const char* scene;
    bool developerBuild;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct CameraPose {
    const eng::Camera* camera = nullptr;
    eng::Vec3 position{0};
    eng::Quat rotation{1, 0, 0, 0};
    float fieldOfView = 0;
};

CameraPose mainCameraPose() {
    CameraPose p;
    eng::Camera* c = eng::Camera::main();
    if (!c) return p;
    p.camera = c;
    p.position = c->gameObject().transform().position();
    p.rotation = c->gameObject().transform().rotation();
    p.fieldOfView = c->fieldOfView;
    return p;
}

// The frame's UI as the renderer would draw it: every batch and vertex.
std::vector<eng::DrawBatch2D> picture() { return eng::Draw2D::batches(); }

// The first batch or vertex where two pictures differ, or "" when they match.
std::string firstDifference(const std::vector<eng::DrawBatch2D>& a, const std::vector<eng::DrawBatch2D>& b) {
    if (a.size() != b.size())
        return std::to_string(a.size()) + " batches drawn, " + std::to_string(b.size()) + " live";
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].texture != b[i].texture || a[i].scissor != b[i].scissor)
            return "batch " + std::to_string(i) + " has another texture or clip";
        if (a[i].triangles.size() != b[i].triangles.size())
            return "batch " + std::to_string(i) + ": " + std::to_string(a[i].triangles.size()) + " vertices drawn, " +
                   std::to_string(b[i].triangles.size()) + " live";
        for (size_t v = 0; v < a[i].triangles.size(); ++v) {
            const eng::Vertex2D& x = a[i].triangles[v];
            const eng::Vertex2D& y = b[i].triangles[v];
            if (x.position != y.position || x.color != y.color)
                return "batch " + std::to_string(i) + " vertex " + std::to_string(v) + " differs";
        }
    }
    return "";
}

class FirstFrame : public test::EngineTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        eng::Screen::setSize(1280, 720);
        eng::Screen::setShown(true);  // a window will draw these frames
        eng::Platform::setDebugBuild(GetParam().developerBuild);
    }
    void TearDown() override {
        eng::Platform::setDebugBuild(true);
        test::EngineTest::TearDown();
    }
};

TEST_P(FirstFrame, ShowsTheSceneAsItStandsAfterTheFrameAndAsTheSecondFrameDoes) {
    const Case& c = GetParam();
    eng::World& world = eng::World::get();
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(c.scene));
    frames(1);

    // What the first frame queued for the window, against the UI that lives now.
    const std::vector<eng::DrawBatch2D> drawn = picture();
    ASSERT_FALSE(drawn.empty()) << c.scene << " drew no UI in its first frame";
    eng::Draw2D::clear();
    world.system<eng::CanvasSystem>()->lateUpdate(0);
    EXPECT_EQ(firstDifference(drawn, picture()), "")
        << c.scene << ": the first frame's picture holds UI that is gone or changed after it";

    eng::GameObject* devMenu = eng::GameObject::find("DevMenu");
    if (c.developerBuild) {
        if (devMenu) {
            eng::GameObject* panel = devMenu->findChild("menu");
            ASSERT_TRUE(panel);
            EXPECT_FALSE(panel->activeInHierarchy()) << "the developer menu opens only from its button";
        }
    } else {
        EXPECT_FALSE(devMenu) << "a release build has no developer menu";
    }

    const CameraPose first = mainCameraPose();
    frames(1);
    const CameraPose second = mainCameraPose();
    if (!second.camera) {
        EXPECT_FALSE(first.camera);
        return;
    }
    ASSERT_EQ(first.camera, second.camera) << "the first frame was drawn by another camera";
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(first.position[k], second.position[k], 1e-4f) << "position " << k;
    EXPECT_NEAR(std::abs(glm::dot(first.rotation, second.rotation)), 1.0f, 1e-5f) << "rotation";
    EXPECT_FLOAT_EQ(first.fieldOfView, second.fieldOfView);
}

INSTANTIATE_TEST_SUITE_P(Shipped, FirstFrame,
                         ::testing::Values(Case{"Boot", "boot", false},
                                           Case{"SniperLevel", "level_3", false},
                                           Case{"SniperLevelDeveloperBuild", "level_3", true},
                                           Case{"GunLevel", "level_7", false},
                                           Case{"DriveLevel", "level_14", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
