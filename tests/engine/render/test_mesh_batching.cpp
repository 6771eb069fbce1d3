// How the camera's mesh renderers become instanced batches: what may share
// a draw, what each instance keeps of its own, the order of transparent
// surfaces, and which back faces may be skipped.
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class MeshBatchingTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Screen::setSize(1280, 720);
        GameObject* go = World::get().createObject("Main Camera");
        go->transform().setPosition({0, 0, -10});
        camera = go->addComponent<Camera>();
    }
    MeshRenderer* add(const char* mesh, Vec3 position, const std::shared_ptr<Material>& material) {
        auto* r = World::get().createObject("prop")->addComponent<MeshRenderer>();
        r->transform().setPosition(position);
        r->mesh = Mesh::primitive(mesh);
        r->sharedMaterial = material;
        return r;
    }
    static std::shared_ptr<Material> colored(Color c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        return m;
    }
    Camera* camera = nullptr;
    MeshBatcher batcher;
};

TEST_F(MeshBatchingTest, OneBatchPerMeshKeepsEachRenderersColourAndTextureOffset) {
    auto shared = colored({0.5f, 0.5f, 0.5f, 1});
    MeshRenderer* plain = add("box", {0, 0, 3}, shared);
    MeshRenderer* tinted = add("box", {0, 0, 1}, shared);
    tinted->material().color = {1, 0, 0, 1};
    MeshRenderer* blocked = add("box", {0, 0, 2}, shared);
    MaterialPropertyBlock block;
    block.setColor("_Color", {0, 0, 1, 1});
    block.setVector("_MainTex_ST", {2, 2, 0.5f, 0});
    blocked->setPropertyBlock(block);
    add("sphere", {1, 0, 0}, shared);

    batcher.collect(*camera, false);
    ASSERT_EQ(batcher.batches().size(), 2u);
    const MeshBatch* boxes = nullptr;
    for (const MeshBatch& b : batcher.batches())
        if (b.mesh == Mesh::primitive("box").get()) boxes = &b;
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->count, 3u);
    // Nearest first within the batch (their touching faces never show
    // together), each with its own colour and matrix.
    struct Want {
        MeshRenderer* renderer;
        Vec4 color, st;
    };
    const Want want[] = {{tinted, {1, 0, 0, 1}, {1, 1, 0, 0}},
                         {blocked, {0, 0, 1, 1}, {2, 2, 0.5f, 0}},
                         {plain, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 0, 0}}};
    for (size_t i = 0; i < 3; ++i) {
        const MeshInstance& in = batcher.instances()[boxes->first + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(in.color, want[i].color);
        EXPECT_EQ(in.textureScaleOffset, want[i].st);
        EXPECT_EQ(in.model, want[i].renderer->transform().localToWorldMatrix());
    }
}

TEST_F(MeshBatchingTest, TextureAndLightingModeSplitBatches) {
    auto plain = colored({1, 1, 1, 1});
    auto unlit = colored({1, 1, 1, 1});
    unlit->unlit = true;
    auto textured = colored({1, 1, 1, 1});
    textured->mainTexture = Texture::solid(10, 20, 30);
    // Apart, so that none has to keep its place after another.
    add("box", {0, 0, 0}, plain);
    add("box", {3, 0, 0}, unlit);
    add("box", {6, 0, 0}, textured);
    add("box", {9, 0, 0}, plain);
    batcher.collect(*camera, false);
    ASSERT_EQ(batcher.batches().size(), 3u);
    int withTexture = 0, lightless = 0;
    for (const MeshBatch& b : batcher.batches()) {
        withTexture += b.texture == textured->mainTexture.get();
        lightless += b.unlit;
        if (!b.texture && !b.unlit) {
            EXPECT_EQ(b.count, 2u);
        }
    }
    EXPECT_EQ(withTexture, 1);
    EXPECT_EQ(lightless, 1);
}

// Surfaces in one plane resolve by drawing order (the later one wins the
// depth tie): batching must not draw a renderer before one it touches that
// was enabled earlier with other state.
TEST_F(MeshBatchingTest, TouchingRenderersOfOtherStateKeepTheirOrder) {
    auto wallColour = colored({0.5f, 0.5f, 0.5f, 1});
    auto signColour = colored({1, 0, 0, 1});
    signColour->unlit = true;
    MeshRenderer* wall = add("box", {0, 0, 0}, wallColour);
    MeshRenderer* sign = add("quad", {0, 0, -0.5f}, signColour);  // on the wall's face
    MeshRenderer* farWall = add("box", {6, 0, 0}, wallColour);  // in view, touching nothing
    MeshRenderer* ledge = add("box", {0, 0.5f, -0.5f}, wallColour);  // touches the sign

    batcher.collect(*camera, false);
    const auto& batches = batcher.batches();
    ASSERT_EQ(batches.size(), 3u);
    auto drawnAt = [&](MeshRenderer* r) {
        for (size_t i = 0; i < batcher.instances().size(); ++i)
            if (batcher.instances()[i].model == r->transform().localToWorldMatrix()) return i;
        return size_t(-1);
    };
    EXPECT_LT(drawnAt(wall), drawnAt(sign));
    EXPECT_LT(drawnAt(sign), drawnAt(ledge));
    // The far wall may share the first wall's draw.
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(drawnAt(farWall), drawnAt(wall) + 1);
}

// Opaque renderers are drawn nearest first, so the depth test turns away
// what lies behind before it is shaded, except where two of them touch
// and could tie in depth: then the one enabled first still goes first.
TEST_F(MeshBatchingTest, OpaqueRenderersGoNearestFirstUnlessATouchCouldTie) {
    auto grey = colored({0.5f, 0.5f, 0.5f, 1});
    auto red = colored({1, 0, 0, 1});
    auto flat = colored({0, 1, 0, 1});
    flat->unlit = true;
    struct Placed {
        const char* mesh;
        Vec3 position, scale;
        int material;  // 0 grey, 1 red, 2 unlit green
    };
    struct Case {
        const char* name;
        Vec3 eye;
        std::vector<Placed> placed;  // in enabling order
        std::vector<int> drawn;      // indices of placed, in the order drawn
    };
    const Case cases[] = {
        {"apart, enabled far to near",
         {0, 0, -10},
         {{"box", {0, 0, 20}, Vec3(1), 0}, {"sphere", {2, 0, 10}, Vec3(1), 1}, {"box", {-2, 0, 0}, Vec3(1), 2}},
         {2, 1, 0}},
        {"one state: instances nearest first",
         {0, 0, -10},
         {{"box", {3, 0, 20}, Vec3(1), 0}, {"box", {-3, 0, 5}, Vec3(1), 0}, {"box", {0, 0, 12}, Vec3(1), 0}},
         {1, 2, 0}},
        {"a building on the street seen from above",
         {0, 20, -30},
         {{"box", {0, -0.5f, 0}, {40, 1, 40}, 0}, {"box", {0, 5, 0}, {6, 10, 6}, 1}},
         {1, 0}},
        {"seen edge-on from the plane they meet in, the order stays",
         {0, 0, -30},
         {{"box", {0, 5, 0}, {6, 10, 6}, 1}, {"box", {0, -0.5f, 0}, {40, 1, 40}, 0}},
         {0, 1}},
        {"a sign on a wall (both faces in one plane)",
         {0, 0, -10},
         {{"box", {0, 0, 0}, Vec3(2), 0}, {"quad", {0, 0, -1}, Vec3(1), 2}},
         {0, 1}},
        {"a box standing on a two-sided floor goes first",
         {0, 20, -30},
         {{"plane", {0, 0, 0}, Vec3(1), 0}, {"box", {0, 1, 0}, Vec3(2), 1}},
         {1, 0}},
        {"a two-sided floor laid on a box's top keeps the order",
         {0, 20, -30},
         {{"box", {0, -0.5f, 0}, {10, 1, 10}, 0}, {"plane", {0, 0, 0}, Vec3(1), 2}},
         {0, 1}},
        {"boxes sunk into each other keep the order",
         {0, 20, -30},
         {{"box", {0, 0, 5}, Vec3(4), 0}, {"box", {0, 2, 4}, Vec3(2), 1}},
         {0, 1}},
        {"a box of the same state sunk into a nearer one keeps the order",
         {0, 0, -10},
         {{"box", {0, 0, 5}, Vec3(4), 0}, {"box", {0, 0, 2}, Vec3(3), 0}},
         {0, 1}},
    };
    const std::shared_ptr<Material> materials[] = {grey, red, flat};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::get().reset();
        SetUp();
        camera->transform().setPosition(c.eye);
        camera->transform().lookAt(Vec3(0));
        std::vector<MeshRenderer*> rs;
        for (const Placed& p : c.placed) {
            rs.push_back(add(p.mesh, p.position, materials[p.material]));
            rs.back()->transform().setLocalScale(p.scale);
        }
        batcher.collect(*camera, false);
        std::vector<int> drawn;
        for (const MeshInstance& in : batcher.instances())
            for (size_t i = 0; i < rs.size(); ++i)
                if (in.model == rs[i]->transform().localToWorldMatrix()) drawn.push_back(int(i));
        EXPECT_EQ(drawn, c.drawn);
    }
}

// Linear fog leaves a colour as it is up to its start distance: a renderer
// wholly that near may draw without fog; one reaching past it may not.
TEST_F(MeshBatchingTest, OnlyRenderersWhollyNearerThanLinearFogStartDrawFogless) {
    auto grey = colored({0.5f, 0.5f, 0.5f, 1});
    add("box", {0, 0, 0}, grey);  // 9.5 to 10.52 m from the camera
    struct Case {
        const char* what;
        bool fog;
        FogMode mode;
        float start;
        bool fogless;
    } cases[] = {
        {"no fog at all", false, FogMode::Linear, 50, false},
        {"linear fog starting beyond the box", true, FogMode::Linear, 50, true},
        {"linear fog starting inside the box", true, FogMode::Linear, 10.4f, false},
        {"linear fog starting before the box", true, FogMode::Linear, 5, false},
        {"exponential fog greys even near things", true, FogMode::Exponential, 50, false},
        {"squared exponential fog too", true, FogMode::ExponentialSquared, 50, false},
    };
    for (const Case& c : cases) {
        RenderSettings& rs = RenderSettings::current();
        rs.fog = c.fog;
        rs.fogMode = c.mode;
        rs.fogStartDistance = c.start;
        rs.fogEndDistance = c.start + 100;
        batcher.collect(*camera, false);
        ASSERT_EQ(batcher.batches().size(), 1u) << c.what;
        EXPECT_EQ(batcher.batches()[0].fogless, c.fogless) << c.what;
    }

    // Near and far copies of one mesh draw apart.
    RenderSettings::current().fogMode = FogMode::Linear;
    RenderSettings::current().fogStartDistance = 30;
    add("box", {0, 0, 60}, grey);
    batcher.collect(*camera, false);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_NE(batcher.batches()[0].fogless, batcher.batches()[1].fogless);
    RenderSettings::reset();
}

TEST_F(MeshBatchingTest, TransparentSurfacesStayBackToFrontAndMergeOnlyNeighbours) {
    auto glass = colored({1, 1, 1, 0.5f});
    MeshRenderer* far = add("box", {0, 0, 30}, glass);
    MeshRenderer* mid = add("sphere", {0, 0, 20}, glass);
    MeshRenderer* nearer = add("box", {0, 0, 10}, glass);
    MeshRenderer* nearest = add("box", {0, 0, 5}, glass);
    add("box", {0, 0, 0}, colored({1, 1, 1, 1}));  // opaque: not in this pass

    batcher.collect(*camera, true);
    ASSERT_EQ(batcher.batches().size(), 3u);
    EXPECT_EQ(batcher.batches()[0].count, 1u);
    EXPECT_EQ(batcher.batches()[1].mesh->name, "sphere");  // a coarser version at 30 m
    EXPECT_EQ(batcher.batches()[2].count, 2u);
    ASSERT_EQ(batcher.instances().size(), 4u);
    MeshRenderer* order[] = {far, mid, nearer, nearest};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(batcher.instances()[i].model, order[i]->transform().localToWorldMatrix()) << i;
    for (const MeshBatch& b : batcher.batches()) EXPECT_EQ(b.front, FrontWinding::Any);
}

TEST_F(MeshBatchingTest, HiddenLayersAndRenderersWithoutMeshAreLeftOut) {
    MeshRenderer* hidden = add("box", {0, 0, 0}, colored({1, 1, 1, 1}));
    hidden->gameObject().setLayer(5);
    camera->cullingMask = ~(1 << 5);
    add("box", {0, 0, 0}, colored({1, 1, 1, 1}))->mesh.reset();
    batcher.collect(*camera, false);
    EXPECT_TRUE(batcher.batches().empty());
    EXPECT_TRUE(batcher.instances().empty());
}

// Screen winding of a triangle: positive counter-clockwise.
float screenWinding(const Camera& cam, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec2 p = Vec2(cam.worldToScreenPoint(a)), q = Vec2(cam.worldToScreenPoint(b)), r = Vec2(cam.worldToScreenPoint(c));
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// Every triangle facing the camera (by its outward normals) must show the
// winding the batch keeps, whatever the mirroring; otherwise visible faces
// would be skipped.
TEST_F(MeshBatchingTest, SkippedBackFacesAreNeverTheOnesFacingTheCamera) {
    struct Pose {
        const char* label;
        Vec3 scale, euler;
    };
    const Pose poses[] = {{"plain", {1, 1, 1}, {0, 0, 0}},
                          {"turned", {1, 2, 0.5f}, {30, 70, 10}},
                          {"mirrored", {-1, 1, 1}, {0, 40, 0}},
                          {"mirrored twice", {-1, -1, 1}, {10, 0, 0}}};
    for (const char* name : {"box", "sphere", "capsule", "cylinder"}) {
        const Mesh& mesh = *Mesh::primitive(name);
        for (const Pose& pose : poses) {
            SCOPED_TRACE(std::string(name) + " " + pose.label);
            GameObject* go = World::get().createObject("probe");
            go->transform().setPosition({0.5f, 0.3f, 0});
            go->transform().setEulerAngles(pose.euler);
            go->transform().setLocalScale(pose.scale);
            const Mat4& model = go->transform().localToWorldMatrix();
            const FrontWinding front = MeshBatcher::frontWinding(mesh, model, *camera);
            ASSERT_NE(front, FrontWinding::Any);
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
            int checked = 0;
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                Vec3 p[3], n(0);
                for (int k = 0; k < 3; ++k) {
                    uint32_t v = mesh.indices[i + size_t(k)];
                    p[k] = Vec3(model * Vec4(mesh.vertices[v], 1));
                    n += normalMatrix * mesh.normals[v];
                }
                const Vec3 center = (p[0] + p[1] + p[2]) / 3.0f;
                const Vec3 toCamera = glm::normalize(camera->transform().position() - center);
                const float facing = glm::dot(glm::normalize(n), toCamera);
                const float winding = screenWinding(*camera, p[0], p[1], p[2]);
                if (facing < 0.2f || std::abs(winding) < 1e-3f) continue;  // edge-on or turned away
                ++checked;
                EXPECT_EQ(winding > 0, front == FrontWinding::CounterClockwise) << "triangle " << i / 3;
                if (HasFailure()) break;
            }
            EXPECT_GT(checked, 0);
            World::get().destroyImmediate(go);
        }
    }
}

TEST_F(MeshBatchingTest, BothSidesDrawnForOpenMeshesAndWhenTheCameraIsCloseOrInside) {
    const Mat4 atOrigin(1);
    // A plane or quad is seen from both sides.
    EXPECT_EQ(MeshBatcher::frontWinding(*Mesh::primitive("plane"), atOrigin, *camera), FrontWinding::Any);
    EXPECT_EQ(MeshBatcher::frontWinding(*Mesh::primitive("quad"), atOrigin, *camera), FrontWinding::Any);
    // A box the camera stands in (a room), or so close the near plane cuts it.
    const Mesh& box = *Mesh::primitive("box");
    EXPECT_EQ(MeshBatcher::frontWinding(box, glm::scale(Mat4(1), Vec3(40)), *camera), FrontWinding::Any);
    const Mat4 justAhead = glm::translate(Mat4(1), Vec3(0, 0, -10 + 0.5f + camera->nearClipPlane * 0.9f));
    EXPECT_EQ(MeshBatcher::frontWinding(box, justAhead, *camera), FrontWinding::Any);
    // Flattened to nothing: no winding to trust.
    EXPECT_EQ(MeshBatcher::frontWinding(box, glm::scale(Mat4(1), Vec3(1, 0, 1)), *camera), FrontWinding::Any);
    // Further away it may skip back faces.
    EXPECT_NE(MeshBatcher::frontWinding(box, glm::translate(Mat4(1), Vec3(0, 0, 5)), *camera), FrontWinding::Any);
}

}  // namespace

namespace {

class MeshCullingTest : public MeshBatchingTest {};

// The camera at z = -10 looks along +Z with 60 degrees of height on 16:9.
TEST_F(MeshCullingTest, WhatLiesWhollyOutsideTheViewIsLeftOut) {
    struct Case {
        const char* name;
        Vec3 position, scale;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 0}, Vec3(1), true},
        {"behind the camera", {0, 0, -20}, Vec3(1), false},
        {"straddling the right edge", {10.6f, 0, 0}, Vec3(1), true},
        {"just past the right edge", {11.5f, 0, 0}, Vec3(1), false},
        {"above the top", {0, 7, 0}, Vec3(1), false},
        {"beyond the far plane", {0, 0, 1200}, Vec3(1), false},
        {"around the camera", {0, 0, -10}, Vec3(50), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::get().reset();
        SetUp();
        MeshRenderer* r = add("box", c.position, colored({1, 1, 1, 1}));
        r->transform().setLocalScale(c.scale);
        batcher.collect(*camera, false);
        EXPECT_EQ(batcher.instances().size(), c.drawn ? 1u : 0u);
    }
}

// Far away, a round primitive draws its coarser versions; a box has none.
TEST_F(MeshCullingTest, DistantRoundPrimitivesDrawFewerTriangles) {
    const auto capsule = Mesh::primitive("capsule");
    ASSERT_TRUE(capsule->coarser && capsule->coarser->coarser);
    struct Case {
        float distance;
        const Mesh* want;
    };
    const Mesh* eightSides = capsule->coarser->coarser.get();
    ASSERT_TRUE(eightSides->coarser && eightSides->coarser->coarser);
    // A unit-wide capsule spans about 70, 6 and 1.6 pixels across.
    const Case cases[] = {{10, capsule.get()}, {100, eightSides}, {400, eightSides->coarser->coarser.get()}};
    size_t lastTriangles = SIZE_MAX;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        World::get().reset();
        SetUp();
        add("capsule", {0, 0, c.distance - 10}, colored({1, 1, 1, 1}));
        add("box", {0, 2, c.distance - 10}, colored({1, 1, 1, 1}));
        batcher.collect(*camera, false);
        bool sawCapsule = false, sawBox = false;
        for (const MeshBatch& b : batcher.batches()) {
            sawBox = sawBox || b.mesh == Mesh::primitive("box").get();
            if (b.mesh->name != "capsule") continue;
            sawCapsule = true;
            EXPECT_EQ(b.mesh, c.want);
            EXPECT_LT(b.mesh->triangleCount(), lastTriangles);
            lastTriangles = b.mesh->triangleCount();
        }
        EXPECT_TRUE(sawCapsule);
        EXPECT_TRUE(sawBox);
    }
    for (const char* name : {"sphere", "cylinder"}) {
        const auto m = Mesh::primitive(name);
        ASSERT_TRUE(m->coarser) << name;
        EXPECT_LT(m->coarser->triangleCount(), m->triangleCount()) << name;
        EXPECT_LT(m->coarser->coarserBelow, m->coarserBelow) << name;
        EXPECT_TRUE(m->coarser->closed) << name;
    }
}

}  // namespace

namespace {

// How far a round shape reaches along a direction of its own space (its
// support), for the unit primitives content names.
float reachOf(const std::string& primitive, const Vec3& w) {
    const float across = glm::length(Vec2(w.x, w.z));
    if (primitive == "sphere") return 0.5f * glm::length(w);
    if (primitive == "box") return 0.5f * (std::abs(w.x) + std::abs(w.y) + std::abs(w.z));
    if (primitive == "cylinder") return 0.5f * across + std::abs(w.y);  // radius 0.5, y from -1 to 1
    return 0.5f * std::abs(w.y) + 0.5f * glm::length(w);                 // capsule: a segment of 1, radius 0.5
}

Mat4 partMatrix(const Mesh::Part& p) {
    return glm::translate(Mat4(1), p.position) * glm::mat4_cast(math::euler(p.eulerDegrees)) * glm::scale(Mat4(1), p.scale);
}

// The most the drawn mesh's outline falls short of the true shape, in world
// units, over many directions: both seen through the same model matrix.
float outlineShortfall(const Mesh& drawn, const std::vector<Mesh::Part>& parts, const Mat4& model) {
    const glm::mat3 lin(model);
    float worst = 0;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        // Directions spread evenly over the sphere.
        const float y = 1 - 2 * (float(i) + 0.5f) / float(n), r = std::sqrt(1 - y * y);
        const float a = float(i) * 2.39996323f;
        const Vec3 u(r * std::cos(a), y, r * std::sin(a));
        const Vec3 w = glm::transpose(lin) * u;  // the direction in the mesh's space
        float truth = 0;
        for (const Mesh::Part& p : parts) {
            const glm::mat3 pl(partMatrix(p));
            truth = std::max(truth, glm::dot(p.position, w) + reachOf(p.primitive, glm::transpose(pl) * w));
        }
        float drawnReach = -1e9f;
        for (const Vec3& v : drawn.vertices) drawnReach = std::max(drawnReach, glm::dot(v, w));
        worst = std::max(worst, truth - drawnReach);
    }
    return worst;
}

// Far away, round shapes draw coarser versions, but only while their
// outline on screen stays within a pixel of the true shape (within half a
// pixel for straight sides); thin ones coarsen by their thickness, not
// their length, and meshes composed of round parts coarsen with them.
TEST_F(MeshCullingTest, CoarserVersionsKeepTheOutlineWithinAPixel) {
    using Parts = std::vector<Mesh::Part>;
    const Parts wheelParts{{"cylinder", {0, 0, 0}, {0, 0, 90}, {0.68f, 0.12f, 0.68f}},
                           {"cylinder", {0, 0, 0}, {0, 0, 90}, {0.36f, 0.13f, 0.36f}}};
    const Parts headOnPole{{"cylinder", {0, 0, 0}, {0, 0, 0}, {0.1f, 1.5f, 0.1f}},
                           {"sphere", {0, 1.7f, 0}, {0, 0, 0}, {0.4f, 0.4f, 0.4f}},
                           {"box", {0, -1.6f, 0}, {0, 0, 0}, {0.6f, 0.2f, 0.6f}}};
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        Parts parts;
        Vec3 eulerDegrees, scale;
        float bound;            // pixels
        float coarsestBeyond;   // metres: the coarsest version is drawn from here on
    };
    auto one = [](const char* primitive) { return Parts{{primitive, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}}; };
    const Case cases[] = {
        {"sphere", Mesh::primitive("sphere"), one("sphere"), {0, 0, 0}, Vec3(1), 1.0f, 250},
        {"big turned sphere", Mesh::primitive("sphere"), one("sphere"), {30, 50, 10}, Vec3(3), 1.0f, 800},
        {"capsule", Mesh::primitive("capsule"), one("capsule"), {0, 0, 0}, Vec3(1), 1.0f, 250},
        {"arm-like capsule", Mesh::primitive("capsule"), one("capsule"), {70, 0, 20}, {0.12f, 0.35f, 0.12f}, 1.0f, 80},
        {"cylinder", Mesh::primitive("cylinder"), one("cylinder"), {0, 0, 0}, Vec3(1), 0.5f, 250},
        {"thin long pole", Mesh::primitive("cylinder"), one("cylinder"), {0, 0, 90}, {0.05f, 3, 0.05f}, 0.5f, 15},
        {"wheel", Mesh::compose(wheelParts, "wheel"), wheelParts, {0, 40, 0}, Vec3(1), 0.5f, 250},
        {"head on a pole", Mesh::compose(headOnPole, "figure"), headOnPole, {0, 0, 0}, Vec3(1), 1.0f, 150},
    };
    const float pixelsPerUnit = 720.0f / (2 * std::tan(30.0f * math::kDeg2Rad));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.mesh && c.mesh->coarser);
        const Mesh* coarsest = c.mesh.get();
        while (coarsest->coarser) coarsest = coarsest->coarser.get();
        size_t lastTriangles = SIZE_MAX;
        for (float distance = 2; distance < 900; distance *= 1.15f) {
            SCOPED_TRACE(distance);
            World::get().reset();
            SetUp();
            MeshRenderer* r = add("box", {0, 0, distance - 10}, colored({1, 1, 1, 1}));
            r->mesh = c.mesh;
            r->transform().setEulerAngles(c.eulerDegrees);
            r->transform().setLocalScale(c.scale);
            batcher.collect(*camera, false);
            ASSERT_EQ(batcher.batches().size(), 1u);
            const Mesh* drawn = batcher.batches()[0].mesh;
            const float pixels = outlineShortfall(*drawn, c.parts, r->transform().localToWorldMatrix()) / distance *
                                 pixelsPerUnit;
            // The drawn mesh itself is as fine as it gets; its coarser versions must stay close.
            if (drawn != c.mesh.get()) {
                EXPECT_LE(pixels, c.bound) << drawn->triangleCount() << " triangles";
            }
            EXPECT_LE(drawn->triangleCount(), lastTriangles);
            lastTriangles = drawn->triangleCount();
            if (distance >= c.coarsestBeyond) {
                EXPECT_EQ(drawn, coarsest) << drawn->triangleCount() << " triangles";
            }
            if (distance < 4) {
                EXPECT_EQ(drawn, c.mesh.get());
            }
            if (HasFailure()) return;
        }
    }
}

// A composed mesh's coarser versions are its parts' coarser versions in
// the same places: the same bounds and closedness, and each triangle count
// the sum of its parts'. Meshes without round parts have none.
TEST_F(MeshCullingTest, ComposedMeshesCoarsenAsTheirRoundPartsDo) {
    const std::vector<Mesh::Part> parts{{"cylinder", {0.3f, 0, 0}, {0, 0, 90}, {0.68f, 0.12f, 0.68f}},
                                        {"box", {0, 1, 0}, {0, 45, 0}, {1, 0.2f, 2}},
                                        {"capsule", {0, 2, 0}, {10, 0, 0}, {0.3f, 0.5f, 0.3f}}};
    const auto mesh = Mesh::compose(parts, "test/figure");
    ASSERT_TRUE(mesh);
    int level = 0;
    for (const Mesh* m = mesh.get(); m; m = m->coarser.get(), ++level) {
        SCOPED_TRACE(level);
        size_t want = 0;
        for (const Mesh::Part& p : parts) {
            const Mesh* src = Mesh::primitive(p.primitive).get();
            for (int i = 0; i < level && src->coarser; ++i) src = src->coarser.get();
            want += src->triangleCount();
        }
        EXPECT_EQ(m->triangleCount(), want);
        EXPECT_TRUE(m->closed);
        EXPECT_EQ(m->name, "test/figure");
        // Coarser outlines lie inside the round ones, by at most a square's corner.
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(m->bounds().min()[a], mesh->bounds().min()[a] - 1e-4f) << a;
            EXPECT_LE(m->bounds().max()[a], mesh->bounds().max()[a] + 1e-4f) << a;
            EXPECT_GE(m->bounds().extents[a], mesh->bounds().extents[a] * 0.7f) << a;
        }
        if (m->coarser) {
            EXPECT_LE(m->coarser->coarserBelow, m->coarserBelow);
        }
    }
    EXPECT_EQ(level, 5);  // the drawn mesh and the round primitives' four steps
    const auto boxes = Mesh::compose({{"box", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {"box", {0, 1, 0}, {0, 0, 0}, {1, 1, 1}}},
                                     "test/boxes");
    ASSERT_TRUE(boxes);
    EXPECT_FALSE(boxes->coarser);
    // The shipped wheel coarsens too.
    const auto wheel = Mesh::named("mesh/Cars/wheel");
    ASSERT_TRUE(wheel && wheel->coarser);
    EXPECT_LT(wheel->coarser->triangleCount(), wheel->triangleCount());
}

}  // namespace
