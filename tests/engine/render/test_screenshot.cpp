// The real program draws the render demo scene in a virtual X display and
// writes a screenshot whose pixels show each primitive in its colour where
// the camera puts it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"
#include "support/Screenshot.h"

using namespace eng;

namespace {


struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Mean colour of a 5x5 patch around a point given in pixels from the bottom-left.
Rgb patch(const Texture& img, Vec2 p) {
    Rgb sum;
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int x = int(p.x) + dx, y = img.height() - 1 - (int(p.y) + dy);
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) continue;
            const uint8_t* px = &img.pixels()[(size_t(y) * size_t(img.width()) + size_t(x)) * 4];
            sum.r += px[0] / 255.0f;
            sum.g += px[1] / 255.0f;
            sum.b += px[2] / 255.0f;
            ++n;
        }
    if (n) sum = {sum.r / n, sum.g / n, sum.b / n};
    return sum;
}

const Json* findObject(const Json& scene, const std::string& name) {
    for (const Json& o : scene["objects"])
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

Vec3 vec(const Json& o, const char* key) {
    const Json& a = o.at(key);
    return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

class ScreenshotTest : public test::EngineTest {};

TEST_F(ScreenshotTest, DemoSceneShowsLitPrimitivesInTheirColours) {
    if (!test::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_TRUE(std::filesystem::exists(MARKSMAN_EXECUTABLE)) << "build the marksman program first";
    std::string log;
    int rc = 0;
    auto img = test::screenshot(dataDir(), "--scene demo_render", 30, &log, &rc);
    // A bad exit is reported, but the picture is still checked when one was written.
    EXPECT_EQ(rc, 0) << log;
    ASSERT_NE(img, nullptr) << log;
    ASSERT_EQ(img->width(), 1280);
    ASSERT_EQ(img->height(), 720);

    // Where the scene's camera puts each object, from the scene file itself.
    Json scene = Json::parse(test::readFile(std::string(MARKSMAN_CONTENT_DIR) + "/scenes/demo_render.scene.json"));
    const Json* camJson = findObject(scene, "Main Camera");
    ASSERT_NE(camJson, nullptr);
    Screen::setSize(1280, 720);
    GameObject* go = World::get().createObject("probe");
    go->transform().setPosition(vec(*camJson, "position"));
    go->transform().setEulerAngles(vec(*camJson, "rotation"));
    auto* cam = go->addComponent<Camera>();
    cam->fieldOfView = camJson->at("components")[0].value("fieldOfView", 60.0f);
    auto at = [&](const std::string& name) {
        const Json* o = findObject(scene, name);
        EXPECT_NE(o, nullptr) << name;
        return o ? Vec2(cam->worldToScreenPoint(vec(*o, "position"))) : Vec2(0);
    };

    struct Expect {
        const char* object;
        int channel;  // 0 red, 1 green, 2 blue: clearly above the other two
    };
    for (const Expect& e : {Expect{"RedBox", 0}, Expect{"GreenSphere", 1}, Expect{"BlueCapsule", 2}}) {
        Rgb c = patch(*img, at(e.object));
        float v[3] = {c.r, c.g, c.b};
        SCOPED_TRACE(testing::Message() << e.object << " rgb " << c.r << " " << c.g << " " << c.b);
        EXPECT_GT(v[e.channel], 0.35f);
        for (int k = 0; k < 3; ++k)
            if (k != e.channel) {
                EXPECT_GT(v[e.channel], v[k] * 2 + 0.1f);
            }
    }
    // The floor in front of the capsule is a neutral grey, lit (off the
    // centre line, where the canvas keeps its button).
    Rgb floor = patch(*img, Vec2(cam->worldToScreenPoint({3.5f, 0, -2})));
    EXPECT_GT(floor.r, 0.3f);
    EXPECT_NEAR(floor.r, floor.g, 0.08f);
    EXPECT_NEAR(floor.g, floor.b, 0.08f);
    // The sky at the top of the picture is blue.
    Rgb sky = patch(*img, {1000, 700});
    EXPECT_GT(sky.b, sky.r + 0.15f);
}

}  // namespace
