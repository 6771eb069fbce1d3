// UI rectangles kept over a world point as the main camera sees it.
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFollow.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

namespace {

// The canvas is a child of the world point, and the label in it carries both the text and the
// component that follows. Tests move the point, step a frame and then read the label. The pointers
// are plain views of objects made in SetUp.
class Follow : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::GameObject* cam = eng::createObject("Main Camera");
        cam->setTag("MainCamera");
        camera_ = cam->addComponent<eng::Camera>();
        point_ = eng::createObject("bandit");
        eng::RectTransform* canvas = eng::RectTransform::create("Canvas", &point_->transform());
        canvas->gameObject().addComponent<eng::Canvas>();
        label_ = eng::RectTransform::create("Text", canvas);
        // Both anchors go to the parent's lower left corner, so the label does not stretch.
        label_->anchorMin = label_->anchorMax = eng::Vec2(0);
        text_ = label_->gameObject().addComponent<eng::Text>();
        label_->gameObject().addComponent<eng::ScreenFollow>();
    }
    eng::Camera* camera_ = nullptr;
    eng::GameObject* point_ = nullptr;
    eng::RectTransform* label_ = nullptr;
    eng::Text* text_ = nullptr;
};

TEST_F(Follow, TheLabelSitsWhereTheCameraSeesThePoint) {
    struct Case {
        eng::Vec3 world;
    };
    for (Case c : {Case{{0, 0, 10}}, Case{{3, 2, 20}}, Case{{-4, -1, 8}}}) {
        point_->transform().setPosition(c.world);
        // The label catches up during a frame, so its position is read after one step. The
        // camera's own projection supplies the expected pixel.
        frames(1);
        eng::Vec3 expected = camera_->worldToScreenPoint(c.world);
        eng::Vec2 at = label_->screenPosition();
        EXPECT_NEAR(at.x, expected.x, 0.5f);
        EXPECT_NEAR(at.y, expected.y, 0.5f);
        EXPECT_TRUE(text_->enabled());
    }
}

TEST_F(Follow, APointBehindTheCameraHidesTheLabel) {
    point_->transform().setPosition({0, 0, -5});
    frames(1);
    EXPECT_FALSE(text_->enabled());
    // Coming back in front has to show the text again, so following must go on while the text is
    // hidden.
    point_->transform().setPosition({0, 0, 5});
    frames(1);
    EXPECT_TRUE(text_->enabled());
}

}  // namespace
