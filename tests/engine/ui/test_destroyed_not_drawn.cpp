// A UI element destroyed during a frame is gone from that frame's picture:
// the picture of a frame shows the objects that live after it, whichever
// step of the frame removed one (a menu that removes itself as it wakes was
// drawn once over a level's first frame).
#include <ostream>

#include "UiTest.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Draw2D.h"

using namespace eng;

namespace test {
namespace {

// A colour nothing else in the test draws.
const Color kMarker{1, 0, 1, 1};

bool markerQueued() {
    for (const auto& b : Draw2D::batches())
        for (const auto& v : b.triangles)
            if (v.color.r > 0.99f && v.color.g < 0.01f && v.color.b > 0.99f) return true;
    return false;
}

enum class When { Awake, Start, Update, LateUpdate, FirstUpdateDisabled, Delayed };

// Removes the marked panel at one step of the frame, as the game's own
// components do.
class PanelRemover : public Component {
public:
    When when = When::Update;
    int onFrame = 1;  // update and late update: the frame (from 1) to remove it in
    Ref<GameObject> panel;
    void awake() override {
        if (when == When::Awake) destroy(panel.get());
        if (when == When::Delayed) destroy(panel.get(), 0.1f);
    }
    void start() override {
        if (when == When::Start) destroy(panel.get());
    }
    void update() override {
        ++frame_;
        if (frame_ != onFrame) return;
        if (when == When::Update) destroy(panel.get());
        if (when == When::FirstUpdateDisabled) panel->setActive(false);
    }
    void lateUpdate() override {
        if (when == When::LateUpdate && frame_ == onFrame) destroy(panel.get());
    }

private:
    int frame_ = 0;
};

struct Case {
    const char* name;
    When when;
    int onFrame;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DestroyedNotDrawn : public UiTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DestroyedNotDrawn, EveryFramesPictureHoldsThePanelExactlyWhileItLives) {
    const Case& c = GetParam();
    Json image = {{"type", "Image"}, {"color", {kMarker.r, kMarker.g, kMarker.b, kMarker.a}}};
    GameObject* canvas = build(canvasNode(
        "Canvas", 0, Json::array({uiNode("Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
                                         Json::array({image}))})));
    ASSERT_NE(canvas, nullptr);
    GameObject* panel = canvas->findChild("Panel");
    ASSERT_NE(panel, nullptr);
    Ref<GameObject> alive(panel);

    // Set up asleep, then woken before the first frame, as a scene wakes its objects.
    GameObject* holder = createObject("Remover");
    holder->setActive(false);
    auto* remover = holder->addComponent<PanelRemover>();
    remover->when = c.when;
    remover->onFrame = c.onFrame;
    remover->panel = panel;
    holder->setActive(true);

    bool removed = false;
    for (int frame = 1; frame <= 12; ++frame) {
        World::get().step(1.0f / 60.0f);
        const bool shown = alive && alive->activeInHierarchy();
        EXPECT_EQ(markerQueued(), shown) << "frame " << frame;
        if (!shown) removed = true;
    }
    EXPECT_TRUE(removed) << "the panel was never removed: the case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Steps, DestroyedNotDrawn,
                         ::testing::Values(Case{"Awake", When::Awake, 1}, Case{"Start", When::Start, 1},
                                           Case{"UpdateFirstFrame", When::Update, 1},
                                           Case{"UpdateLaterFrame", When::Update, 4},
                                           Case{"LateUpdateLaterFrame", When::LateUpdate, 3},
                                           Case{"Deactivated", When::FirstUpdateDisabled, 2},
                                           Case{"AfterADelay", When::Delayed, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
