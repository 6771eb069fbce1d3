// Shared and own materials, property blocks, materials in content, scene lighting settings.
#include "engine/core/ContentLoader.h"

#include <nlohmann/json.hpp>
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class MaterialTest : public test::EngineTest {
protected:
    // The renderer points at the material it is given, not at a copy, so tests can hand one
    // material to several renderers and watch who sees a change.
    MeshRenderer* makeRenderer(const std::shared_ptr<Material>& m) {
        auto* r = World::get().createObject("bandit")->addComponent<MeshRenderer>();
        r->mesh = Mesh::primitive("capsule");
        r->sharedMaterial = m;
        return r;
    }
};

TEST_F(MaterialTest, TintingOneRendererLeavesTheOthersSharingAlone) {
    auto shared = std::make_shared<Material>();
    shared->color = {0.5f, 0.5f, 0.5f, 1};
    MeshRenderer* a = makeRenderer(shared);
    MeshRenderer* b = makeRenderer(shared);
    // Asking for material() gives this renderer a copy of its own; the colour is written there and
    // not into the shared one.
    a->material().color = {1, 0, 0, 1};
    EXPECT_TRUE(a->hasOwnMaterial());
    EXPECT_EQ(a->drawColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(b->drawColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(shared->color, Color(0.5f, 0.5f, 0.5f, 1));
    // Asking again gives the same own copy.
    EXPECT_EQ(&a->material(), &a->material());
    // A change to the shared material still reaches those that share it.
    shared->color = {0, 0, 1, 1};
    // b has no copy, so its colour follows the shared material at the time of asking, while a
    // stays cut off from it.
    EXPECT_EQ(b->drawColor(), Color(0, 0, 1, 1));
    EXPECT_EQ(a->drawColor(), Color(1, 0, 0, 1));
}

TEST_F(MaterialTest, PropertyBlockOverridesWithoutCopying) {
    auto shared = std::make_shared<Material>();
    MeshRenderer* r = makeRenderer(shared);
    MaterialPropertyBlock block;
    block.setColor("_Color", {0, 1, 0, 1});
    // The first two numbers are the texture's scale, the last two its offset: here unscaled and
    // shifted by -0.25 in v.
    block.setVector("_MainTex_ST", {1, 1, 0, -0.25f});
    r->setPropertyBlock(block);
    // The block is laid over the material when values are asked for, so no own copy may come into
    // being and the shared colour stays at its default.
    EXPECT_FALSE(r->hasOwnMaterial());
    EXPECT_EQ(r->drawColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(r->textureScaleOffset(), Vec4(1, 1, 0, -0.25f));
    EXPECT_EQ(shared->color, Color());
}

TEST_F(MaterialTest, NamedPropertiesMapOntoColourAndTextureOffset) {
    Material m;
    m.setColor("_Color", {0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_EQ(m.color, Color(0.2f, 0.3f, 0.4f, 0.5f));
    // Follows from the alpha of 0.5 set through the named property.
    EXPECT_TRUE(m.isTransparent());
    m.setVector("_MainTex_ST", {2, 2, 0.5f, 0.25f});
    EXPECT_EQ(m.mainTextureOffset, Vec2(0.5f, 0.25f));
    EXPECT_EQ(m.mainTextureScale, Vec2(2, 2));
    m.setFloat("_Fill", 0.7f);
    EXPECT_FLOAT_EQ(m.getFloat("_Fill"), 0.7f);
    EXPECT_FALSE(m.hasProperty("_Other"));
    // A property that was not set reads as 0, so hasProperty is what tells it from one set to 0.
    EXPECT_FLOAT_EQ(m.getFloat("_Other"), 0);
}

TEST_F(MaterialTest, ContentMaterialsAreReadAndBadFieldsNamed) {
    std::string error;
    GameObject* ok = ContentLoader::buildObject(
        "t.scene.json",
        Json::parse(R"({"name": "Face", "components": [{"type": "MeshRenderer", "mesh": "sphere",
                       "material": {"color": [1, 0, 0], "offset": [0, 0.25], "unlit": true}}]})"),
        nullptr, &error);
    // Must stop here on failure, since the object is used below; the loader's message is shown as
    // the reason.
    ASSERT_NE(ok, nullptr) << error;
    auto* r = ok->getComponent<MeshRenderer>();
    ASSERT_NE(r->sharedMaterial, nullptr);
    // Content gave three numbers; the missing alpha becomes 1.
    EXPECT_EQ(r->sharedMaterial->color, Color(1, 0, 0, 1));
    EXPECT_EQ(r->sharedMaterial->mainTextureOffset, Vec2(0, 0.25f));
    EXPECT_TRUE(r->sharedMaterial->unlit);

    // A material value that must be refused, and a word the error has to contain so that an author
    // can find the mistake.
    struct Bad {
        const char* material;
        const char* mentions;
    };
    // A misspelt key, a value of the wrong type, a material name that cannot be found, and a
    // texture path that climbs out with "..".
    const Bad bad[] = {{R"({"colour": [1, 0, 0]})", "colour"},
                       {R"({"color": "red"})", "color"},
                       {R"("materials/none")", "materials/none"},
                       {R"({"texture": "../secret"})", "texture"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.material);
        // The value is pasted in as raw JSON, which lets a case be an object or, like the third, a
        // plain string.
        std::string json = std::string(R"({"name": "Face", "components": [{"type": "MeshRenderer", "material": )") +
                           b.material + "}]}";
        // The string is shared by the cases; a message left from the one before could satisfy the
        // searches below.
        error.clear();
        // One bad field refuses the object as a whole, rather than building it without its
        // material.
        EXPECT_EQ(ContentLoader::buildObject("t.scene.json", Json::parse(json), nullptr, &error), nullptr);
        EXPECT_NE(error.find("Face"), std::string::npos) << error;
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
}

TEST_F(MaterialTest, InstantiatedCopiesCanBeTintedApart) {
    auto shared = std::make_shared<Material>();
    MeshRenderer* original = makeRenderer(shared);
    GameObject* copy = instantiate(original->gameObject());
    auto* r = copy->getComponent<MeshRenderer>();
    // Compares pointers: the copied object refers to the very same material until its own is asked
    // for.
    EXPECT_EQ(r->sharedMaterial, shared);
    r->material().color = {1, 1, 0, 1};
    EXPECT_EQ(original->drawColor(), Color());
}

class RenderSettingsTest : public test::EngineTest {};

TEST_F(RenderSettingsTest, SceneSettingsAreReadAndBadValuesKeepDefaultsWithALogLine) {
    // fogEndDistance is text on purpose. It must be skipped alone, with the good fields around it
    // still read.
    RenderSettings::load(Json::parse(R"({"ambientMode": "Trilight", "ambientSkyColor": [0.1, 0.2, 0.3],
        "fog": true, "fogMode": "Exponential", "fogDensity": 0.05, "fogEndDistance": "far",
        "gravity": -20})"), "level_1");
    const RenderSettings& s = RenderSettings::current();
    EXPECT_EQ(s.ambientMode, AmbientMode::Trilight);
    EXPECT_EQ(s.ambientSkyColor, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(s.fogDensity, 0.05f);
    // Compared with a fresh RenderSettings rather than a number, so the test holds if the default
    // is changed.
    EXPECT_FLOAT_EQ(s.fogEndDistance, RenderSettings{}.fogEndDistance);
    EXPECT_TRUE(Debug::contains("level_1")) << "the log names the scene";
    EXPECT_TRUE(Debug::contains("fogEndDistance"));
    // The next scene starts from the defaults.
    RenderSettings::load(Json::object(), "level_2");
    // Both values were changed by the first load, so an empty object has to put them back.
    EXPECT_FALSE(RenderSettings::current().fog);
    EXPECT_EQ(RenderSettings::current().ambientMode, AmbientMode::Flat);
}

class Draw2DTest : public test::EngineTest {
protected:
    // The base set-up runs first; the screen is then marked as shown for the tests of this
    // fixture.
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::setShown(true);
    }
};

TEST_F(Draw2DTest, TheQueueHoldsOneFrame) {
    const Vec2 c[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // Steps to a new frame first, so that the count below starts from an empty queue.
    frames(1);
    Draw2D::quad(c, {1, 0, 0, 1});
    // Left open on purpose, with no matching pop: the last check depends on it.
    Draw2D::pushScissor({0, 0, 5, 5});
    Draw2D::quad(c, {0, 1, 0, 1});
    // The scissor differs between the two quads, so they cannot share a batch. The assertion also
    // guards the index below.
    ASSERT_EQ(Draw2D::batches().size(), 2u);
    EXPECT_TRUE(Draw2D::batches()[1].scissor);
    frames(1);
    EXPECT_TRUE(Draw2D::batches().empty());
    // Queued without a new push, so a scissor here could only come from the frame before.
    Draw2D::quad(c, {1, 1, 1, 1});
    ASSERT_EQ(Draw2D::batches().size(), 1u);
    EXPECT_FALSE(Draw2D::batches()[0].scissor) << "a scissor left open does not leak into the next frame";
}

}  // namespace
